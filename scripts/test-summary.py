#!/usr/bin/env python3
"""One line for one preset's test run, from the JUnit file CTest wrote:
how many tests ran, passed, failed and were skipped (each skip with the
reason the test gave), and how long the build and the tests took.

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
    """The test's own word on why it skipped: its last "skipped: …" line."""
    said = [line.strip() for line in (case.findtext("system-out") or "").splitlines()]
    said = [line[len("skipped:"):].strip() for line in said if line.startswith("skipped:")]
    return said[-1] if said else "no reason given"


passed = sum(1 for case in cases if case.get("status") == "run")
failed = [case.get("name") for case in cases if case.get("status") == "fail"]
skipped = [case for case in cases if case.get("status") in ("notrun", "disabled")]
line = (f"{preset}: {len(cases)} tests, {passed} passed, {len(failed)} failed, {len(skipped)} skipped; "
        f"build {build_seconds} s, tests {test_seconds} s")
if failed:
    line += "; failed: " + ", ".join(failed)
if skipped:
    line += "; skipped: " + "; ".join(f"{case.get('name')} ({reason(case)})" for case in skipped)
print(line)
if counts:
    with open(counts, "a") as f:
        f.write(f"{passed} {len(failed)} {len(skipped)}\n")
