#!/usr/bin/env python3
"""Reads a project's "Story" settings archive with Python's plistlib, not with our decoder.

Usage: read_story.py <Story file>
Prints the settings as JSON: sets as sorted lists, colours as [r, g, b, a] from "NSRGB".
"""
import json
import plistlib
import sys

with open(sys.argv[1], "rb") as f:
    archive = plistlib.load(f)
assert archive["$archiver"] == "NSKeyedArchiver", archive.get("$archiver")
objects = archive["$objects"]


def classname(entry):
    return objects[entry["$class"].data]["$classname"]


def decode(value):
    if isinstance(value, plistlib.UID):
        value = objects[value.data]
    if value == "$null":
        return None
    if not isinstance(value, dict):
        return value
    name = classname(value)
    if name in ("NSDictionary", "NSMutableDictionary"):
        return {decode(k): decode(v) for k, v in zip(value["NS.keys"], value["NS.objects"])}
    if name in ("NSArray", "NSMutableArray"):
        return [decode(v) for v in value["NS.objects"]]
    if name in ("NSSet", "NSMutableSet"):
        return sorted(decode(v) for v in value["NS.objects"])
    if name == "NSColor":
        rgba = [float(c) for c in value["NSRGB"].rstrip(b"\0").decode("ascii").split()]
        return rgba + [1.0] * (4 - len(rgba))
    if name in ("NSString", "NSMutableString"):
        return value["NS.string"]
    raise SystemExit(f"unexpected class {name}")


print(json.dumps(decode(archive["$top"]["root"]), sort_keys=True))
