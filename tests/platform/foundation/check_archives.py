#!/usr/bin/env python3
"""Checks archives written by our keyed archiver with an independent reader (plistlib).

Usage: check_archives.py <foundation_tests binary>
Runs the sample-writing test into a temporary directory, then checks the structure of
every archive there: "$archiver", "$version", "$top" with a root UID, "$objects"[0] ==
"$null", every UID inside the object table, and every object's class entry well formed.
"""
import os
import plistlib
import subprocess
import sys
import tempfile


def uids(value):
    if isinstance(value, plistlib.UID):
        yield value.data
    elif isinstance(value, dict):
        for v in value.values():
            yield from uids(v)
    elif isinstance(value, list):
        for v in value:
            yield from uids(v)


def check(path):
    problems = []
    with open(path, "rb") as f:
        archive = plistlib.load(f)
    if archive.get("$archiver") != "NSKeyedArchiver":
        problems.append("$archiver is %r" % archive.get("$archiver"))
    if archive.get("$version") != 100000:
        problems.append("$version is %r" % archive.get("$version"))
    top = archive.get("$top")
    if not isinstance(top, dict) or not isinstance(top.get("root"), plistlib.UID):
        problems.append("$top has no root UID")
    objects = archive.get("$objects")
    if not isinstance(objects, list) or not objects or objects[0] != "$null":
        problems.append("$objects does not start with $null")
        return problems
    for uid in list(uids(top)) + list(uids(objects)):
        if not 0 <= uid < len(objects):
            problems.append("UID %d outside %d objects" % (uid, len(objects)))
    for index, obj in enumerate(objects):
        if not isinstance(obj, dict) or "$classname" in obj:
            continue
        cls = obj.get("$class")
        if not isinstance(cls, plistlib.UID) or not 0 < cls.data < len(objects):
            problems.append("object %d has no valid $class" % index)
            continue
        entry = objects[cls.data]
        if not isinstance(entry, dict) or not isinstance(entry.get("$classname"), str):
            problems.append("object %d: class entry %d has no $classname" % (index, cls.data))
            continue
        chain = entry.get("$classes")
        if not isinstance(chain, list) or not all(isinstance(c, str) for c in chain) or chain[0] != entry["$classname"]:
            problems.append("object %d: class entry %d has a bad $classes chain" % (index, cls.data))
        elif chain[-1] != "NSObject":
            problems.append("object %d: class chain does not end in NSObject" % index)
    return problems


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as out:
        env = dict(os.environ, QUILLON_ARCHIVE_SAMPLES=out, QT_QPA_PLATFORM="offscreen")
        subprocess.run([binary, "--gtest_filter=Archiver.SamplesForIndependentReader"], env=env, check=True,
                       stdout=subprocess.DEVNULL)
        files = sorted(f for f in os.listdir(out) if f.endswith(".plist"))
        if not files:
            print("no sample archives were written")
            return 1
        failed = False
        for name in files:
            problems = check(os.path.join(out, name))
            for p in problems:
                print("%s: %s" % (name, p))
            failed = failed or bool(problems)
        print("%d archives checked" % len(files))
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
