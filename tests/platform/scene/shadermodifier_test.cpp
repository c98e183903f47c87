// Splitting snippets: hoisted uniforms, declarations above "#pragma body", argument
// blocks, pragmas, and words in comments left alone.

#include <platform/scene/material.h>
#include <platform/scene/shadermodifier.h>

#include <gtest/gtest.h>

using namespace scene;

// Each row is parsed once and checked through substrings, so the exact whitespace left in the
// parts does not matter. The second row has two uniform statements but three names: "a, b[2]" has
// to be split, the array suffix dropped from the name, and the declaration that runs over a line
// break still found.
TEST(ShaderModifierParse, SnippetsSplitIntoUniformsDeclarationsAndBody) {
    struct Case {
        const char* snippet;
        QStringList uniforms;
        // An empty string skips the check on the declarations.
        const char* inDeclarations; // "" when none expected
        const char* inBody;
        bool transparent;
    } cases[] = {
        {"uniform float offset;\n_geometry.position.x += offset;\n", {"offset"}, "", "position.x += offset", false},
        {"uniform vec2 a, b[2];\nuniform\n  mat4 R;\n#pragma transparent\n_output.color *= 0.5;\n",
         {"a", "b", "R"},
         "",
         "_output.color *= 0.5",
         true},
        {"uniform vec4 topRGBA;\nfloat twice(float x) { return 2.0 * x; }\n#pragma body\n"
         "_surface.diffuse = topRGBA * twice(0.5);\n",
         {"topRGBA"},
         "float twice(float x)",
         "topRGBA * twice",
         false},
        {"#pragma arguments\nfloat amount;\nfloat3 tint;\n#pragma body\n_output.color.rgb *= tint * amount;\n",
         {"amount", "tint"},
         "",
         "tint * amount",
         false},
        {"// the uniform offset is set by the node;\n/* uniform float ghost; */\n_output.color *= 1.0;\n",
         {},
         "",
         "_output.color *= 1.0",
         false},
    };
    for (const Case& c : cases) {
        ParsedModifier p = parseShaderModifier(QString::fromLatin1(c.snippet));
        EXPECT_EQ(p.uniformNames, c.uniforms) << c.snippet;
        // One declaration per name, not per statement: the second row needs three from its two
        // statements.
        EXPECT_EQ(p.uniformDecls.size(), c.uniforms.size());
        if (*c.inDeclarations) {
            EXPECT_TRUE(p.declarations.contains(QLatin1String(c.inDeclarations))) << c.snippet;
        }
        EXPECT_TRUE(p.body.contains(QLatin1String(c.inBody))) << c.snippet;
        // This also covers the last row, whose comments contain "uniform offset" and "uniform
        // float ghost": their text must stay out of the body as well as out of the names.
        EXPECT_FALSE(p.body.contains(QLatin1String("uniform "))) << c.snippet;
        EXPECT_FALSE(p.body.contains(QLatin1String("#pragma"))) << c.snippet;
        EXPECT_EQ(p.transparent, c.transparent) << c.snippet;
    }
}

TEST(ShaderModifierParse, LineNumbersOfTheSnippetAreKept) {
    const QString snippet =
        QStringLiteral("uniform float a;\nfloat f() { return 1.0; }\n#pragma body\nx = a;\ny = f();\n");
    ParsedModifier p = parseShaderModifier(snippet);
    EXPECT_EQ(p.body.split(QLatin1Char('\n')).indexOf(QStringLiteral("x = a;")), 3);
    EXPECT_EQ(p.declarations.split(QLatin1Char('\n')).indexOf(QStringLiteral("float f() { return 1.0; }")), 1);
}

// Each source of transparency is switched on alone and then undone, so a true result can come only
// from the one just set.
TEST(MaterialModifiers, TransparencyFollowsPragmasContentsAndTransparency) {
    auto m = Material::material();
    EXPECT_FALSE(m->isTransparent()) << "opaque white";
    m->setDiffuseColor(QColor(255, 0, 0, 128));
    EXPECT_TRUE(m->isTransparent());
    m->setDiffuseColor(Qt::red);
    m->setTransparency(0.5f);
    EXPECT_TRUE(m->isTransparent());
    m->setTransparency(1.0f);
    m->setShaderModifier(ShaderEntryPoint::Fragment, QStringLiteral("#pragma transparent\n_output.color *= 1.0;"));
    EXPECT_TRUE(m->isTransparent());
    m->setShaderModifier(ShaderEntryPoint::Fragment, QString());
    EXPECT_FALSE(m->isTransparent());
    EXPECT_TRUE(m->shaderModifiers().empty());

    auto same = Material::material();
    same->setShaderModifier(ShaderEntryPoint::Geometry, QStringLiteral("_geometry.position.x += 1.0;"));
    // This material had a fragment modifier before and the other never did, so equal ids show that
    // the id depends on the present set and not on its history.
    m->setShaderModifier(ShaderEntryPoint::Geometry, QStringLiteral("_geometry.position.x += 1.0;"));
    EXPECT_EQ(m->modifierSetId(), same->modifierSetId()) << "one program for equal modifier sets";
    EXPECT_NE(m->modifierSetId(), 0u);
}
