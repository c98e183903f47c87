#!/usr/bin/env python3
"""Checks archives and property lists written by our code with an independent reader.

Usage: check_archives.py <directory archive_samples wrote> [<directory of the platform's archives>]
Checks that the samples are all there, then every file in the directory:
- the binary layout as the platform's writer lays it out (minimal offset, reference
  and integer widths, ASCII or UTF-16 strings, counts, no overlapping objects; the
  platform's own reference archives pass the same checks);
- keyed archives (*.plist): "$archiver", "$version", "$top" with a root UID,
  "$objects"[0] == "$null", every UID inside the object table, every class entry well
  formed;
- the values: "kinds.plist" decoded by a small unarchiver here, "plain.bplist" read by
  plistlib, against what archive_samples wrote.
"""
import datetime
import os
import plistlib
import struct
import sys
import uuid

UID = plistlib.UID

SCALARS = {
    "widths": [0, 255, 256, 65535, 65536, 4294967295, 4294967296],
    "negative": -5,
    "min": -2**63,
    "max": 2**63 - 1,
    "unicode": "héllo ✓",
    "emoji": "\U0001F600 x",
    "zero inside": "a\0b",
    "empty string": "",
    "reals": [0.1, -2.5, 1e300, 0.0],
    "bool": False,
    "data": b"\x00\x01\xff",
    "empty data": b"",
    "empty list": [],
    "empty map": {},
    "date": datetime.datetime(2039, 5, 12, 20, 5, 12),
    "old date": datetime.datetime(1969, 7, 20, 20, 17, 40, 500000),
    "nested": {"a": [{"b": [True, False]}]},
    "many": ["s%d" % i for i in range(300)],
}

PLAIN = dict(SCALARS, **{
    "unsigned": 2**64 - 1,
    "uid": UID(7),
    "large data": b"d" * 70000,
    "far date": datetime.datetime(2100, 1, 1),
})

KINDS = dict(SCALARS, **{
    "url": ("NSURL", "https://example.com/a%20b?q=1#f"),
    "uuid": uuid.UUID("e98a110a-1409-47ab-b9c9-66f2633f570f"),
    "point": ("NSValue", 1, "{1.5, -2}"),
    "size": ("NSValue", 2, "{3, 4.25}"),
    "rect": ("NSValue", 3, "{{0, 0.5}, {1, 2}}"),
    "range": ("NSValue", 4, 1, 2),
    "set": frozenset({"x", "y"}),
    "ordered set": ("NSMutableOrderedSet", ["b", "a"]),
    "set in map": {"s": frozenset({"z"})},
    "shared list 1": ["in", "both"],
    "shared list 2": ["in", "both"],
    "shared object 1": {"$class": "TestDummy", "foo": "bar"},
    "shared object 2": {"$class": "TestDummy", "foo": "bar"},
    "nothing": None,
})
# Every file archive_samples writes.
SAMPLES = ["collections.plist", "cycle.plist", "kinds.plist", "null.plist", "objects.plist", "plain.bplist"]
# Keys whose values must be one object referenced twice.
SHARED = [("shared list 1", "shared list 2"), ("shared object 1", "shared object 2")]


def minimal_width(v):
    return 1 if v < 1 << 8 else 2 if v < 1 << 16 else 4 if v < 1 << 32 else 8


def layout_problems(data):
    """The binary layout, checked against the platform writer's conventions."""
    if data[:8] != b"bplist00" or len(data) < 40:
        return ["not a binary property list"]
    offset_size, ref_size = data[-26], data[-25]
    count, top, table = struct.unpack(">QQQ", data[-24:])
    problems = []
    if table + count * offset_size != len(data) - 32:
        return ["offset table does not end at the trailer"]
    offsets = [int.from_bytes(data[table + i * offset_size:table + (i + 1) * offset_size], "big") for i in range(count)]
    if offset_size != minimal_width(max(offsets)):
        problems.append("offset size %d for offsets up to %d" % (offset_size, max(offsets)))
    if ref_size != minimal_width(count):
        problems.append("reference size %d for %d objects" % (ref_size, count))

    def integer(at):
        marker = data[at]
        if marker >> 4 != 1 or marker & 0xF > 4:
            raise ValueError("not an integer at %d" % at)
        width = 1 << (marker & 0xF)
        value = int.from_bytes(data[at + 1:at + 1 + width], "big", signed=width >= 8)
        expected = 8 if value < 0 else 16 if value >= 1 << 63 else minimal_width(value)
        if width != expected:
            problems.append("integer %d stored in %d bytes" % (value, width))
        return value, at + 1 + width

    def length(at):
        low = data[at] & 0xF
        if low != 0xF:
            return low, at + 1
        n, end = integer(at + 1)
        if n < 15:
            problems.append("count %d stored as a following integer" % n)
        return n, end

    ends, refs = {}, {}
    for index, at in enumerate(offsets):
        marker = data[at]
        kind = marker >> 4
        if marker in (0x08, 0x09):
            end = at + 1
        elif kind == 0x1:
            _, end = integer(at)
        elif marker in (0x22, 0x23, 0x33):
            end = at + 1 + (4 if marker == 0x22 else 8)
        elif kind == 0x8:
            end = at + 2 + (marker & 0xF)
            uid = int.from_bytes(data[at + 1:end], "big")
            if end - at - 1 != minimal_width(uid):
                problems.append("UID %d stored in %d bytes" % (uid, end - at - 1))
        elif kind in (0x4, 0x5, 0x6):
            n, start = length(at)
            end = start + n * (2 if kind == 0x6 else 1)
            if kind == 0x5 and any(b >= 0x80 for b in data[start:end]):
                problems.append("object %d: ASCII string with other characters" % index)
            if kind == 0x6 and all(data[i] == 0 and data[i + 1] < 0x80 for i in range(start, end, 2)):
                problems.append("object %d: UTF-16 string that ASCII would hold" % index)
        elif kind in (0xA, 0xD):
            n, start = length(at)
            n *= 2 if kind == 0xD else 1
            end = start + n * ref_size
            refs[index] = [int.from_bytes(data[start + i * ref_size:start + (i + 1) * ref_size], "big")
                           for i in range(n)]
        else:
            problems.append("object %d: marker %#x the platform's writer does not use here" % (index, marker))
            continue
        ends[index] = end
    spans = sorted((offsets[i], ends[i], i) for i in ends)
    for (a, a_end, i), (b, _, j) in zip(spans, spans[1:]):
        if a_end > b:
            problems.append("objects %d and %d overlap" % (i, j))
    if spans and spans[-1][1] > table:
        problems.append("an object runs into the offset table")
    if top >= count:
        problems.append("top object past the table")
    problems += ["object %d refers past the table" % i for i, r in refs.items() if any(x >= count for x in r)]
    return problems


def uids(value):
    if isinstance(value, UID):
        yield value.data
    elif isinstance(value, dict):
        for v in value.values():
            yield from uids(v)
    elif isinstance(value, list):
        for v in value:
            yield from uids(v)


def archive_problems(archive):
    problems = []
    if archive.get("$archiver") != "NSKeyedArchiver":
        problems.append("$archiver is %r" % archive.get("$archiver"))
    if archive.get("$version") != 100000:
        problems.append("$version is %r" % archive.get("$version"))
    top = archive.get("$top")
    if not isinstance(top, dict) or not isinstance(top.get("root"), UID):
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
        if not isinstance(cls, UID) or not 0 < cls.data < len(objects):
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


def unarchive(archive):
    """The root as Python values: our own reading of the format, independent of the C++ one."""
    objects = archive["$objects"]

    def decode(ref):
        if not isinstance(ref, UID):
            return ref  # stored inline
        if ref.data == 0:
            return None
        obj = objects[ref.data]
        if not isinstance(obj, dict):
            return obj
        name = objects[obj["$class"].data]["$classname"]
        if name in ("NSArray", "NSMutableArray"):
            return [decode(r) for r in obj["NS.objects"]]
        if name in ("NSSet", "NSMutableSet"):
            return frozenset(decode(r) for r in obj["NS.objects"])
        if name in ("NSOrderedSet", "NSMutableOrderedSet"):
            if "NS.objects" in obj:
                return (name, "old form")
            return (name, [decode(obj["NS.object.%d" % i]) for i in range(len(obj) - 1)])
        if name in ("NSDictionary", "NSMutableDictionary"):
            return {decode(k): decode(v) for k, v in zip(obj["NS.keys"], obj["NS.objects"])}
        if name == "NSDate":
            return datetime.datetime(2001, 1, 1) + datetime.timedelta(seconds=obj["NS.time"])
        if name == "NSURL":
            return (name, decode(obj["NS.relative"])) if obj["NS.base"] == UID(0) else None
        if name == "NSUUID":
            return uuid.UUID(bytes=obj["NS.uuidbytes"])
        if name == "NSValue":
            special = obj["NS.special"]
            if special == 4:
                return (name, special, decode(obj["NS.rangeval.location"]), decode(obj["NS.rangeval.length"]))
            key = {1: "NS.pointval", 2: "NS.sizeval", 3: "NS.rectval"}[special]
            return (name, special, decode(obj[key]))
        fields = {k: decode(v) for k, v in obj.items() if k != "$class"}
        fields["$class"] = name
        return fields

    return decode(archive["$top"]["root"])


def differences(expected, actual):
    found = []
    for key in sorted(set(expected) | set(actual)):
        if key not in actual:
            found.append("%s: missing" % key)
        elif key not in expected:
            found.append("%s: not written by archive_samples" % key)
        elif type(expected[key]) != type(actual[key]) or expected[key] != actual[key]:
            found.append("%s: %r, expected %r" % (key, actual[key], expected[key]))
    return found


def check(path):
    with open(path, "rb") as f:
        data = f.read()
    problems = layout_problems(data)
    value = plistlib.loads(data)
    name = os.path.basename(path)
    if name.endswith(".plist"):
        problems += archive_problems(value)
    if name == "kinds.plist":
        problems += differences(KINDS, unarchive(value))
        values = value["$objects"][value["$top"]["root"].data]
        refs = dict(zip((value["$objects"][k.data] for k in values["NS.keys"]), values["NS.objects"]))
        problems += ["%s and %s are stored twice" % pair for pair in SHARED if refs[pair[0]] != refs[pair[1]]]
    if name == "plain.bplist":
        problems += differences(PLAIN, value)
    return problems


def main():
    out = sys.argv[1]
    files = sorted(f for f in os.listdir(out) if f.endswith((".plist", ".bplist")))
    missing = sorted(set(SAMPLES) - set(files))
    if missing:
        print("the samples were not written: %s" % ", ".join(missing))
        return 1
    failed = False
    for name in files:
        problems = check(os.path.join(out, name))
        for p in problems:
            print("%s: %s" % (name, p))
        failed = failed or bool(problems)
    print("%d files checked" % len(files))
    # The layout checks hold for the platform's own files, or they check something else.
    if len(sys.argv) > 2:
        for name in sorted(os.listdir(sys.argv[2])):
            with open(os.path.join(sys.argv[2], name), "rb") as f:
                data = f.read()
            # Some of the platform's files are XML property lists: no binary layout to compare.
            if data.startswith(b"<?xml"):
                continue
            for p in layout_problems(data):
                print("platform's %s: %s" % (name, p))
                failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
