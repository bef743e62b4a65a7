#!/usr/bin/env python3
"""One line for one preset's test run, from the JUnit file CTest wrote:
how many tests ran, passed, failed and were skipped (each skip with the
reason the test gave; one that did not run and gave none counts as
failed), and how long the build and the tests took.

usage: test-summary.py PRESET RESULTS.xml BUILD_SECONDS TEST_SECONDS [COUNTS]
With COUNTS, also appends "PASSED FAILED SKIPPED" to that file, for the
run's total.
"""
import sys
import xml.etree.ElementTree as ET

preset, results, build_seconds, test_seconds = sys.argv[1:5]
counts = sys.argv[5] if len(sys.argv) > 5 else None
try:
    cases = ET.parse(results).getroot().findall("testcase")
except (OSError, ET.ParseError) as error:
    print(f"{preset}: no results ({error}); build {build_seconds} s, tests {test_seconds} s")
    if counts:
        with open(counts, "a") as f:
            f.write("0 1 0\n")  # a run that left no results did not pass
    sys.exit(0)


def reason(case):
    """The test's own word on why it skipped: a script's last "skipped: …"
    line, or the line after GoogleTest's "file:line: Skipped"."""
    lines = [line.strip() for line in (case.findtext("system-out") or "").splitlines()]
    said = ""
    for i, line in enumerate(lines):
        if line.startswith("skipped:"):
            said = line[len("skipped:"):].strip()
        elif line.endswith(": Skipped") and i + 1 < len(lines) and lines[i + 1]:
            said = lines[i + 1]
    return said


def name(case):
    """The test's name without the parameter dump CTest adds to it."""
    return case.get("name").split("  # GetParam()")[0]


passed = sum(1 for case in cases if case.get("status") == "run")
# A test that did not run and gave no reason (its program missing, a crash
# before GoogleTest started) did not pass: it counts as failed.
not_run = [case for case in cases if case.get("status") in ("notrun", "disabled")]
skipped = [case for case in not_run if reason(case)]
failed = [name(case) for case in cases if case.get("status") == "fail"]
failed += [f"{name(case)} (did not run, no reason given)" for case in not_run if not reason(case)]
line = (f"{preset}: {len(cases)} tests, {passed} passed, {len(failed)} failed, {len(skipped)} skipped; "
        f"build {build_seconds} s, tests {test_seconds} s")
if failed:
    line += "; failed: " + ", ".join(failed)
if skipped:
    line += "; skipped: " + "; ".join(f"{name(case)} ({reason(case)})" for case in skipped)
print(line)
if counts:
    with open(counts, "a") as f:
        f.write(f"{passed} {len(failed)} {len(skipped)}\n")
