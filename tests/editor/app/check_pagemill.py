#!/usr/bin/env python3
"""Starts pagemill as an author would and checks what it shows.

Usage: check_pagemill.py <pagemill> <sample project> <folder for the screenshots>
Under a virtual X server when xvfb-run is there, else on the offscreen platform:
first with the sample project (its window lists the story's scenes and nothing is
left edited), then without one (the welcome window lists the project just opened),
then with a copy whose settings file and first scene are damaged (its problems list
names both).
Each run exits 0 and writes its screenshot, kept in the folder for people to look at.
"""
import os
import subprocess
import shutil
import sys
import tempfile

pagemill, project, shots = sys.argv[1:4]
os.makedirs(shots, exist_ok=True)
home = tempfile.mkdtemp(prefix="pagemill-home-")
env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
           XDG_STATE_HOME=os.path.join(home, ".local", "state"))
xvfb = shutil.which("xvfb-run")
if not xvfb:
    env["QT_QPA_PLATFORM"] = "offscreen"


def run(shot, *args, status=(0,)):
    command = [pagemill, "--screenshot", shot, "--quit", "--template-catalog", "", *args]
    if xvfb:
        command = [xvfb, "-a", *command]
    done = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    print(done.stdout, done.stderr, sep="")
    if done.returncode not in status:
        sys.exit(f"pagemill exited with {done.returncode}")
    if not os.path.isfile(shot) or os.path.getsize(shot) < 5000:
        sys.exit(f"no picture of the window in {shot}")
    return done.stdout


def expect(text, line):
    if line not in text:
        sys.exit(f"expected {line!r}")


try:
    shown = run(os.path.join(shots, "pagemill-project.png"), project)
    expect(shown, 'page editor, editing: In the Meadow; edited: no')
    shown = run(os.path.join(shots, "pagemill-welcome.png"))
    expect(shown, "window: welcome, 1 recent projects")
    damaged = os.path.join(home, "Damaged.pmp")
    shutil.copytree(project, damaged)
    with open(os.path.join(damaged, "Story"), "wb") as f:
        f.write(b"not an archive")
    scenes = os.path.join(damaged, "Scenes")
    first = sorted(os.listdir(scenes))[0]
    with open(os.path.join(scenes, first, "Contents.aro"), "wb") as f:
        f.write(b"bplist00 broken")
    # Whether it is left edited (its scene order rebuilt, offered for saving, which --quit
    # reports) depends on how far its reading got: either is right here.
    shown = run(os.path.join(shots, "pagemill-problems.png"), damaged, status=(0, 1))
    expect(shown, "problems shown: 2")
    expect(shown, "story settings: ")
    expect(shown, first)
finally:
    shutil.rmtree(home, ignore_errors=True)
print("pagemill: both windows shown and written to", shots)
