#!/usr/bin/env python3
"""The spelling check refuses the other spellings and lets the project's own through."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_spelling  # noqa: E402

# (source, the names the check refuses)
CASES = [
    ("double a = 2 * M_PI;", ["M_PI"]),
    ("double a = 2 * std::numbers::pi;", []),
    ("namespace {\nconstexpr double kPi = 3.14159;\n}", ["kPi"]),
    ("constexpr float twoPi = 6.2831853f;", ["twoPi"]),
    ("constexpr double kPivot = 0.5;", []),
    # Shader sources and comments are text, not code.
    ('const char* s = R"(\nfloat twoPi = 6.28;\n// M_PI\n)";', []),
    ("// M_PI would do too", []),
    ("namespace foundation::archivedetail {\n}", ["archivedetail"]),
    ("namespace internal {\n}", ["internal"]),
    ("namespace foundation::detail {\n}", []),
    ("namespace {\nconstexpr int MaxDepth = 8;\nconst QString kName = QStringLiteral(\"n\");\n}", ["MaxDepth"]),
    ("namespace {\nconst QColor Ink(48, 32, 24);\n}", ["Ink"]),
    ("namespace {\nconstexpr double kMin = -1.0, Max = 1.0;\n}", ["Max"]),
    ("static const int fallback = 3;", ["fallback"]),
    # Exported names keep the system's spelling; members, locals and functions are not file-local constants.
    ("const QString QFNSceneReadNotification = QStringLiteral(\"x\");", []),
    ("namespace {\nconst QString& label(const Thing& t) { return t.name; }\n}", []),
    ("namespace {\nstruct S {\n    static constexpr int Count = 2;\n};\n}", []),
    ("namespace {\nvoid f() {\n    const int count = 2;\n}\n}", []),
    ("namespace {\nQString f(const QString& a,\n          const QString& b = {}) {\n    return a;\n}\n}", []),
]


class SpellingCheck(unittest.TestCase):
    def test_cases(self):
        for source, refused in CASES:
            with self.subTest(source=source):
                found = check_spelling.problems_in("a.cpp", source)
                self.assertEqual([p.split(": ")[1] for p in found], refused, "\n".join(found))

    def test_problems_name_the_line(self):
        self.assertEqual(check_spelling.problems_in("x/a.cpp", "\n\nint a = M_PI;")[0].split(": ")[0], "x/a.cpp:3")


if __name__ == "__main__":
    unittest.main()
