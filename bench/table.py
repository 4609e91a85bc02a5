"""Prints the suite's table from Google Benchmark's JSON output: each job's median beside the median of
each of its references measured in the same run, and the targets with whether they hold.

Benchmarks are named "job:side/entries/accounts"; side "tolvane" is ours, every other side a reference.
The ratio is ours / reference: below 1 ours is faster. Peak memory comes from the "peak_MiB" counter, the
time a window's click held its event loop from "held_ms".
"""

import json
import sys
from collections import defaultdict

JOBS = ["open", "page", "save", "modify", "delete", "report", "export", "claims-none", "claims-named", "backup",
        "restore", "import", "lookup-archives", "lookup-all", "lookup-window"]
# Each job's references, in the order shown; the peer is a program, so it is set beside our job run as a
# program as well (tolvane-process).
REFERENCES = {
    "open": ["sqlite3", "old", "ledger-bal", "ledger-reg"],
    "page": ["sqlite3"],
    "save": ["sqlite3", "old"],
    "modify": ["sqlite3", "old"],
    "delete": ["sqlite3", "old"],
    "report": ["sqlite3", "old"],
    "export": ["csv"],
    "backup": ["zip"],
    "restore": ["unzip"],
    # The save with the book's claims table beside it, against the same save with an empty claims table.
    "claims-none": ["empty"],
    "claims-named": ["empty"],
    # The spreadsheet ledger import as one change, against the same entries saved one by one.
    "import": ["saves"],
    # The ledger lookup: a reason searched over ten archives (entries counted per archive), against a plain
    # sqlite3 scan of the same files; every entry of a period listed, and the same in the lookup window until
    # its rows are painted, against no reference.
    "lookup-archives": ["sqlite3"],
    "lookup-all": [],
    "lookup-window": [],
}
PEERS = {"ledger-bal", "ledger-reg"}
SIZE_JOBS = {"page", "save"}  # also set beside the same job at the smallest size


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    medians = {}
    peaks = {}
    held = {}
    errors = {}
    singles = defaultdict(list)
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        parts = name.split("/")
        job, side = parts[0].split(":")
        key = (job, side, int(parts[1]), int(parts[2]))
        if b.get("error_occurred"):
            errors[key] = b.get("error_message", "error")
            continue
        ms = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[key] = ms
        else:
            singles[key].append(ms)
        if "peak_MiB" in b:
            peaks[key] = max(peaks.get(key, 0.0), b["peak_MiB"])
        if "held_ms" in b and b.get("run_type") != "aggregate":
            held[key] = max(held.get(key, 0.0), b["held_ms"])
    for key, times in singles.items():  # a run without repetitions
        if key not in medians:
            times.sort()
            medians[key] = times[len(times) // 2]
    return medians, peaks, held, errors


def fmt_ms(ms):
    if ms is None:
        return "-"
    if ms >= 100:
        return f"{ms:,.0f} ms"
    if ms >= 1:
        return f"{ms:.2f} ms"
    return f"{ms * 1000:.1f} µs"


def fmt_ratio(r):
    return "-" if r is None else (f"{r:.2f}×" if r >= 0.01 else f"{r:.4f}×")


def main(path):
    medians, peaks, held, errors = load(path)
    sizes = sorted({k[2] for k in medians} | {k[2] for k in errors})
    accounts = sorted({k[3] for k in medians} | {k[3] for k in errors})
    rows = []
    for job in JOBS:
        for n in sizes:
            for a in accounts:
                ours_key = (job, "tolvane", n, a)
                if ours_key not in medians and ours_key not in errors:
                    continue
                ours = medians.get(ours_key)
                refs = list(REFERENCES[job]) or ["none"]
                if job in SIZE_JOBS and n != sizes[0]:
                    refs.append("size")
                first = True
                for ref in refs:
                    mine = ours
                    if ref == "none":
                        ref_ms, label = None, "-"
                    elif ref == "size":
                        ref_ms = medians.get((job, "tolvane", sizes[0], a))
                        label = f"same job at {sizes[0]:,}"
                    else:
                        ref_ms = medians.get((job, ref, n, a))
                        label = ref
                        if ref in PEERS:
                            mine = medians.get((job, "tolvane-process", n, a))
                            label = f"{ref} (vs our program)"
                        if (job, ref, n, a) in errors:
                            label += " ERROR: " + errors[(job, ref, n, a)]
                    ratio = mine / ref_ms if mine is not None and ref_ms else None
                    shown = fmt_ms(ours) if first else ""
                    if ref in PEERS:
                        shown = fmt_ms(mine) + " (program)"
                    if ours_key in errors and first:
                        shown = "ERROR: " + errors[ours_key]
                    rows.append((job if first else "", f"{n:,}" if first else "", str(a) if first else "",
                                 shown, label, fmt_ms(ref_ms), fmt_ratio(ratio)))
                    first = False
    header = ("job", "entries", "accounts", "median", "reference", "ref. median", "ratio")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    line = "  ".join("{:<%d}" % w for w in widths)
    print(line.format(*header))
    print("  ".join("-" * w for w in widths))
    for r in rows:
        print(line.format(*r))

    big = sizes[-1]
    print()
    print(f"Peak resident memory, opening the {big:,}-entry period:")
    for a in accounts:
        ours = peaks.get(("open", "tolvane-process", big, a))
        peer = peaks.get(("open", "ledger-bal", big, a))
        if ours is not None and peer is not None:
            print(f"  {a} account(s): ours {ours:.1f} MiB, ledger bal {peer:.1f} MiB ({ours / peer:.2f}×)")

    printed = [(n, a) for n in sizes for a in accounts if ("print", "tolvane-process", n, a) in medians]
    if printed:
        print()
        print("Printing every page to PDF, 50 entries a page (a program of its own):")
        for n, a in printed:
            peak = peaks.get(("print", "tolvane-process", n, a))
            shown = f"{peak:.1f} MiB" if peak is not None else "-"
            print(f"  {n:,} entries, {a} account(s): {fmt_ms(medians[('print', 'tolvane-process', n, a)])},"
                  f" peak memory {shown}")

    lookup_peak = peaks.get(("lookup-memory", "tolvane", big, 1))
    journal_peak = peaks.get(("lookup-memory", "journal", big, 1))
    if lookup_peak is not None and journal_peak is not None:
        print()
        print(f"Peak resident memory (VmHWM) of a program with the journal over the {big:,}-entry period open:")
        print(f"  the journal alone {journal_peak:.1f} MiB; with every entry listed in the lookup's list"
              f" {lookup_peak:.1f} MiB ({lookup_peak / journal_peak:.2f}×)")
    window_held = held.get(("lookup-window", "tolvane", big, 1))
    if window_held is not None:
        print(f"The lookup window listing every entry of {big:,}: the click held the event loop"
              f" {window_held:,.0f} ms at most")

    print()
    print("Targets (ratios of one run):")

    def m(job, side, n, a):
        return medians.get((job, side, n, a))

    def check(text, value, holds):
        if value is None:
            print(f"  [ -- ] {text}: not measured")
        else:
            print(f"  [{'ok' if holds(value) else 'MISS'}] {text}: {value:.2f}")

    small = sizes[0]
    for a in accounts:
        def ratio(x, y):
            return x / y if x is not None and y else None
        print(f"  {a} account(s), {big:,} entries:")
        check("open ÷ raw sqlite3 scan ≤ 2", ratio(m("open", "tolvane", big, a), m("open", "sqlite3", big, a)),
              lambda v: v <= 2)
        check("ledger bal ÷ our open (both programs) ≥ 10",
              ratio(m("open", "ledger-bal", big, a), m("open", "tolvane-process", big, a)), lambda v: v >= 10)
        check("save ÷ raw durable insert ≤ 1.5", ratio(m("save", "tolvane", big, a), m("save", "sqlite3", big, a)),
              lambda v: v <= 1.5)
        check(f"save ÷ save at {small:,} ≤ 1.5", ratio(m("save", "tolvane", big, a), m("save", "tolvane", small, a)),
              lambda v: v <= 1.5)
        check(f"page ÷ page at {small:,} ≤ 1.5", ratio(m("page", "tolvane", big, a), m("page", "tolvane", small, a)),
              lambda v: v <= 1.5)
        check("modify first ÷ raw update transaction ≤ 2",
              ratio(m("modify", "tolvane", big, a), m("modify", "sqlite3", big, a)), lambda v: v <= 2)
        check("old design's modify ÷ ours ≥ 10", ratio(m("modify", "old", big, a), m("modify", "tolvane", big, a)),
              lambda v: v >= 10)
        ours = peaks.get(("open", "tolvane-process", big, a))
        peer = peaks.get(("open", "ledger-bal", big, a))
        check("peak memory of the open period < 60 MiB", ours, lambda v: v < 60)
        check("peak memory ÷ ledger bal's ≤ 0.25", ratio(ours, peer), lambda v: v <= 0.25)
        check("export ÷ the same cells as CSV ≤ 3",
              ratio(m("export", "tolvane", big, a), m("export", "csv", big, a)), lambda v: v <= 3)
        check("export in ms < 5000", m("export", "tolvane", big, a), lambda v: v < 5000)
        if a == 1:  # the backup does not depend on the accounts
            check("backup ÷ zip of the table ≤ 2",
                  ratio(m("backup", "tolvane", big, a), m("backup", "zip", big, a)), lambda v: v <= 2)
            check("restore ÷ unzip of the table ≤ 2",
                  ratio(m("restore", "tolvane", big, a), m("restore", "unzip", big, a)), lambda v: v <= 2)
    claims_n = 10000
    print(f"  claims, {claims_n:,} entries:")
    for job, what in (("claims-none", "reason names none of 10,000 accounts"),
                      ("claims-named", "reason names an account of a 200-record chain")):
        check(f"save, {what} ÷ same save, empty claims table ≤ 1.3",
              ratio(m(job, "tolvane", claims_n, 1), m(job, "empty", claims_n, 1)), lambda v: v <= 1.3)
    print(f"  import of 1,000 rows, {claims_n:,} entries:")
    check("import ÷ 1,000 single saves ≤ 3", ratio(m("import", "tolvane", claims_n, 1), m("import", "saves", claims_n, 1)),
          lambda v: v <= 3)
    check("import in ms < 2000", m("import", "tolvane", claims_n, 1), lambda v: v < 2000)
    if ("lookup-archives", "tolvane", 10000, 1) in medians or ("lookup-all", "tolvane", big, 1) in medians:
        print("  ledger lookup:")
        archives = m("lookup-archives", "tolvane", 10000, 1)
        check("reason over ten archives of 10,000 entries ÷ raw sqlite3 scan ≤ 3",
              ratio(archives, m("lookup-archives", "sqlite3", 10000, 1)), lambda v: v <= 3)
        check("reason over ten archives of 10,000 entries in ms < 200", archives, lambda v: v < 200)
        check(f"every entry of {big:,} listed, search result table written, in ms < 500",
              m("lookup-all", "tolvane", big, 1), lambda v: v < 500)
        check(f"the lookup window: every entry of {big:,} painted after the click, in ms < 500",
              m("lookup-window", "tolvane", big, 1), lambda v: v < 500)
        check("peak memory with the list ÷ the journal's alone ≤ 2",
              ratio(lookup_peak, journal_peak), lambda v: v <= 2)
    print("  Opening a period whose balances are right writes nothing: checked by open:tolvane"
          " (an error in the table above otherwise).")


if __name__ == "__main__":
    main(sys.argv[1])
