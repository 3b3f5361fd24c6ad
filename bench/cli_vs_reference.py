#!/usr/bin/env python3
"""tessaro-cli beside what a user would run instead, in paired runs on the same data: each round
runs the command and its reference one after the other, and the table gives the medians of wall
time, CPU time (user + system) and peak resident memory of each, and their ratios.

  cmake --build build --target tessaro-cli reference_xlsx_export
  bench/cli_vs_reference.py [--build build] [--cli PATH] [--rounds 7] [--rows 100000] [CASE...]

Cases:
  xlsx      export followed FILE.xlsx   / reference_xlsx_export (same SELECT, same writer)
  txt       export followed FILE.txt    / sqlite3 .mode list of the same column, same order
  list      followed list --page 1      / sqlite3: json_object lines of the page and the counts
  generate  generate: 11,881,376 names  / crunch 5 5 a-z, the same lines
--cli runs another tessaro-cli (an older build) on the same program directory, for before and
after figures. The program directory with its followed domains is made once under
$TMPDIR/tessaro-cli-bench-ROWS and reused.
"""
import argparse
import datetime
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

FIELDS = ("domain_name, registrant_status, registration_date, expiration_date, "
          "sponsoring_registrar, registrant_organization, registrant_name, administrative_email, "
          "status, name_server")


def make_home(build, rows):
    home = os.path.join(tempfile.gettempdir(), f"tessaro-cli-bench-{rows}")
    database = os.path.join(home, "sqlite.dll")
    if os.path.exists(database):
        return home
    shutil.rmtree(home, ignore_errors=True)
    shutil.copytree(os.path.join(build, "bin", "res"), os.path.join(home, "res"))
    shutil.copy(os.path.join(build, "bin", "sqlite.dll"), database)
    db = sqlite3.connect(database)
    db.executemany(
        f"INSERT INTO other(domain_name, prefix, suffix, registrant_status, registration_date, "
        f"expiration_date, sponsoring_registrar, registrant_organization, registrant_name, "
        f"administrative_email, status, name_server) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
        (row(n) for n in range(rows)))
    db.commit()
    db.close()
    return home


# A followed domain with every field filled, as a real WHOIS record would be; names in no order.
def row(n):
    key = (n * 7919) % 1000003
    prefix = f"domain{key}"
    return (f"{prefix}.com", prefix, ".com", "已注册", "2001-02-03",
            f"20{26 + n % 10}-0{1 + n % 9}-1{n % 10}", f"Registrar {n % 100}",
            f"某某科技有限公司 {n}", f"张三 {n}", f"admin{n}@example.com",
            "clientTransferProhibited;serverDeleteProhibited;", f"ns1.dns{n}.com;ns2.dns{n}.com;")


def run(command, stdout_path=os.devnull):
    """Wall seconds, CPU seconds and peak MiB of the command, which must succeed. GNU time starts
    it and gives its peak memory: a direct child of this interpreter would count the
    interpreter's as its own. The CPU time comes from wait4, which adds the reaped command's to
    the small time process's own, to the microsecond."""
    with tempfile.NamedTemporaryFile("r") as report, open(stdout_path, "wb") as out:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-o", report.name, "-f", "%M"] + command,
                                   stdout=out, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        peak_kib = report.read().split()[-1]
    if process.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}")
    return wall, usage.ru_utime + usage.ru_stime, int(peak_kib) / 1024


def cases(cli, build, home, work):
    base = [cli, "--home", home]
    database = os.path.join(home, "sqlite.dll")
    sqlite = ["sqlite3", "-readonly", database]
    order = " ORDER BY domain_name ASC"
    page_json = ("SELECT json_object('domain', domain_name, 'registrant_status', "
                 "registrant_status, 'registration_date', registration_date, 'expiration_date', "
                 "expiration_date, 'sponsoring_registrar', sponsoring_registrar, "
                 "'registrant_organization', registrant_organization, 'registrant_name', "
                 "registrant_name, 'administrative_email', administrative_email, 'status', "
                 "json_array(status), 'name_server', json_array(name_server), 'row_id', rowid) "
                 f"FROM other{order} LIMIT 10000;")
    # The counts followed list prints, by the statements the page runs.
    today = datetime.date.today()
    soon = today + datetime.timedelta(days=30)
    counts = ("SELECT count(*) FROM other  WHERE length(prefix) >= 0 ; "
              "SELECT count(*) FROM other; "
              f"SELECT count(*) FROM other WHERE expiration_date BETWEEN '{today}' AND '{soon}'; "
              f"SELECT count(*) FROM other WHERE expiration_date < '{today}' "
              "AND expiration_date <> '';")
    letters = os.path.join(work, "letters.txt")
    with open(letters, "w") as f:
        f.write("".join(chr(c) + "\n" for c in range(ord("a"), ord("z") + 1)))
    return {
        "xlsx": (base + ["export", "followed", os.path.join(work, "cli.xlsx")],
                 [os.path.join(build, "bench", "reference_xlsx_export"), database,
                  os.path.join(work, "reference.xlsx")]),
        "txt": (base + ["export", "followed", os.path.join(work, "cli.txt")],
                sqlite + [".mode list", f".output {os.path.join(work, 'reference.txt')}",
                          f"SELECT domain_name FROM other{order};"]),
        "list": (base + ["followed", "list", "--page", "1"],
                 sqlite + [".mode list", page_json + counts]),
        "generate": (base + ["generate", "--letters", "4", "--back", letters, "--yes"],
                     ["crunch", "5", "5", "abcdefghijklmnopqrstuvwxyz"]),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--cli")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--rows", type=int, default=100000)
    parser.add_argument("case", nargs="*", default=["xlsx", "txt", "list", "generate"])
    args = parser.parse_args()
    cli = args.cli or os.path.join(args.build, "bin", "tessaro-cli")
    home = make_home(args.build, args.rows)
    with tempfile.TemporaryDirectory() as work:
        table = cases(cli, args.build, home, work)
        print(f"{args.rows} followed rows, {args.rounds} paired rounds, medians")
        print(f"{'case':<10}{'run':<11}{'wall ms':>10}{'cpu ms':>10}{'peak MiB':>10}")
        for name in args.case:
            command, reference = table[name]
            ours, theirs = [], []
            for _ in range(args.rounds):
                ours.append(run(command))
                theirs.append(run(reference))
            medians = [[statistics.median(r[i] for r in runs) for i in range(3)]
                       for runs in (ours, theirs)]
            for label, (wall, cpu, peak) in zip(("tessaro", "reference"), medians):
                print(f"{name:<10}{label:<11}{wall * 1000:>10.0f}{cpu * 1000:>10.0f}{peak:>10.1f}")
            ratios = [a / b if b else float("inf") for a, b in zip(*medians)]
            print(f"{name:<10}{'ratio':<11}{ratios[0]:>10.2f}{ratios[1]:>10.2f}{ratios[2]:>10.2f}")


if __name__ == "__main__":
    main()
