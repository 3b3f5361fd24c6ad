#!/usr/bin/env bash
# The generator and analyzer pages against their logic alone: every case of
# list_tool_pages_bench in a process of its own (so its peak memory is its own), then a table of
# the page path beside the logic with their ratios.
#   cmake --build build --target list_tool_pages_bench && bench/list_tool_pages.sh [build dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bench="${1:-build}/bench/list_tool_pages_bench"
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
for case in JoinLogic JoinPage AnalyzeAutoLogic AnalyzeAutoPage AnalyzeManualLogic \
            AnalyzeManualPage HandOverPage; do
  "$bench" --benchmark_filter="^BM_${case}/" --benchmark_format=json >"$results/$case.json" \
    2>/dev/null
done
python3 - "$results" <<'PY'
import json, os, sys
folder = sys.argv[1]
def read(name):
    with open(os.path.join(folder, name + ".json")) as f:
        run = json.load(f)["benchmarks"][0]
    return run["ui_blocked_ms"], run["ui_cpu_ms"], run["peak_MiB"]
print(f"{'case':<16}{'path':<7}{'wall ms':>10}{'cpu ms':>10}{'peak MiB':>10}")
for task in ("Join", "AnalyzeAuto", "AnalyzeManual"):
    logic, page = read(task + "Logic"), read(task + "Page")
    for path, (wall, cpu, peak) in (("logic", logic), ("page", page)):
        print(f"{task:<16}{path:<7}{wall:>10.0f}{cpu:>10.0f}{peak:>10.0f}")
    print(f"{task:<16}{'ratio':<7}{page[0] / logic[0]:>10.2f}{page[1] / logic[1]:>10.2f}"
          f"{page[2] / max(logic[2], 1):>10.2f}")
wall, cpu, peak = read("HandOverPage")
print(f"{'HandOver':<16}{'page':<7}{wall:>10.0f}{cpu:>10.0f}{peak:>10.0f}")
PY
