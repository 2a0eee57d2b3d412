#!/usr/bin/python3
"""Plays a balance run over a Dask cluster: one `mergeworks-sim balance --shard I/N` part per task.

    tools/balance-cluster.py --scheduler tcp://host1:8786 --parts 16 --out balance-out -- \\
        --runs 1000 --hours 1 --policy greedy --simulate-ads --config @reference --config @bonus_boxes_sooner

Everything after `--` is what `mergeworks-sim balance` takes (not --shard or --out). Each worker
runs the simulator on its own host: by default at the path of --sim (a shared or identical path on
every host) in this folder when the worker has it, or DIR/mergeworks-sim with --worker-dir DIR (run
in DIR, so an `assets` folder beside it is found). Configuration files named in the arguments must
be where the workers run them, at the same path (relative to that folder).
The parts' runs come back to this machine, land in OUT/parts, and `balance-merge` joins them into
OUT: the same balance.json and tables one local `balance` of the same seeds writes.

Progress shows on standard output as parts start and finish. A part whose worker is lost runs
again on another one (Dask moves it; a part that fails outright is sent again once); a part that
fails twice stops the run with its seeds, exit status 1.
"""
import argparse
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

DEFAULT_SIM = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "build", "release", "apps",
                           "mergeworks-sim", "mergeworks-sim")
ATTEMPTS = 2  # a part that fails this many times fails the run


def play_part(sim, workdir, balance_args, part, parts, attempt):
    """On a worker: plays part `part` of `parts`; answers the text of its runs file."""
    out = tempfile.mkdtemp(prefix=f"mergeworks-part-{part}-of-{parts}-")
    try:
        command = [sim, "balance", *balance_args, "--shard", f"{part}/{parts}", "--out", out]
        # Relative paths in the arguments (a configuration file) mean what they mean where the run
        # was started, when that folder is shared; the names of the results stay as given.
        done = subprocess.run(command, cwd=workdir if workdir and os.path.isdir(workdir) else None, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, check=False)
        if done.returncode != 0:
            tail = (done.stderr or done.stdout).strip().splitlines()[-3:]
            raise RuntimeError(f"{sim} exited with {done.returncode}: " + " | ".join(tail))
        with open(os.path.join(out, f"runs-{part}-of-{parts}.json"), encoding="utf-8") as f:
            return f.read()
    finally:
        shutil.rmtree(out, ignore_errors=True)


def option_values(args, name):
    """The values of a repeatable option in `mergeworks-sim balance` arguments."""
    values = []
    for i, a in enumerate(args):
        if a == name and i + 1 < len(args):
            values.append(args[i + 1])
        elif a.startswith(name + "="):
            values.append(a[len(name) + 1:])
    return values


def part_seeds(balance_args, part, parts):
    """The games part `part` of `parts` plays, in words: the configurations and their seeds (the
    simulator's --shard takes every N-th game of configurations x runs)."""
    seed = int((option_values(balance_args, "--seed") or ["1"])[-1])
    runs = int((option_values(balance_args, "--runs") or ["100"])[-1])
    configs = option_values(balance_args, "--config") or ["default"]
    words = []
    for c, name in enumerate(configs):
        mine = [seed + r for r in range(runs) if (c * runs + r) % parts == part - 1]
        if not mine:
            continue
        if len(mine) == 1:
            seeds = f"seed {mine[0]}"
        elif parts == 1 or len(mine) == mine[-1] - mine[0] + 1:
            seeds = f"seeds {mine[0]}..{mine[-1]}"
        else:
            seeds = f"seeds {mine[0]}..{mine[-1]} every {parts}"
        words.append(f"{name} {seeds}")
    return "; ".join(words) or "no games"


def refuse_own_options(balance_args):
    for own in ("--shard", "--out"):
        if option_values(balance_args, own) or own in balance_args:
            sys.exit(f"balance-cluster: {own} is the cluster's to set; leave it out of the balance arguments")


def run(args):
    from distributed import Client, as_completed  # noqa: E402 (Dask only where a run needs it)

    balance_args = args.balance
    if balance_args and balance_args[0] == "--":
        balance_args = balance_args[1:]
    refuse_own_options(balance_args)
    sim = os.path.abspath(args.sim)
    if not os.access(sim, os.X_OK):
        sys.exit(f"balance-cluster: no simulator at {sim} (build it, or name it with --sim)")
    worker_sim = os.path.join(args.worker_dir, "mergeworks-sim") if args.worker_dir else sim
    parts = args.parts

    client = Client(args.scheduler, timeout=args.connect_timeout)
    try:
        workers = client.scheduler_info()["workers"]
        names = {addr: str(w.get("name", addr)) for addr, w in workers.items()}
        print(f"balance-cluster: {parts} parts on {len(workers)} worker{'' if len(workers) == 1 else 's'} of "
              f"{args.scheduler}", flush=True)
        start = time.monotonic()

        def submit(part, attempt):
            return client.submit(play_part, worker_sim, args.worker_dir or os.getcwd(), balance_args, part, parts,
                                 attempt,
                                 key=f"mergeworks-balance-part-{part}-of-{parts}-attempt-{attempt}", pure=False,
                                 retries=0)

        futures = {}  # key -> part
        attempts = {}
        first = []
        for part in range(1, parts + 1):
            attempts[part] = 1
            first.append(submit(part, 1))
            futures[first[-1].key] = part
        pending = as_completed(first)
        results = {}
        where = {}  # part -> the worker it was last seen running on
        last_poll = 0.0

        def poll():
            # Which worker runs which part, to tell when a part moves (its worker was lost).
            try:
                processing = client.processing()
                info = client.scheduler_info()["workers"]
            except Exception:  # the scheduler's answer is only for the display
                return
            names.update({addr: str(w.get("name", addr)) for addr, w in info.items()})
            for addr, keys in processing.items():
                for key in keys:
                    part = futures.get(key)
                    if part is None or part in results or where.get(part) == addr:
                        continue
                    before = where.get(part)
                    where[part] = addr
                    if before is None:
                        print(f"balance-cluster: part {part}/{parts} on {names.get(addr, addr)}", flush=True)
                    else:
                        print(f"balance-cluster: part {part}/{parts} on {names.get(addr, addr)} again "
                              f"(worker {names.get(before, before)} lost)", flush=True)

        while len(results) < parts:
            if not pending.has_ready():
                now = time.monotonic()
                if now - last_poll >= 0.2:
                    poll()
                    last_poll = now
                time.sleep(0.05)
                continue
            future = next(pending)
            part = futures[future.key]
            if part in results:
                continue
            if future.status == "finished":
                results[part] = future.result()
                print(f"balance-cluster: part {part}/{parts} done ({len(results)}/{parts}, "
                      f"{time.monotonic() - start:.0f} s)", flush=True)
                continue
            error = future.exception()
            if attempts[part] >= ATTEMPTS:
                sys.exit(f"balance-cluster: part {part}/{parts} ({part_seeds(balance_args, part, parts)}) failed "
                         f"{ATTEMPTS} times; the last: {error}")
            attempts[part] += 1
            print(f"balance-cluster: part {part}/{parts} failed ({error}); sent again", flush=True)
            again = submit(part, attempts[part])
            futures[again.key] = part
            pending.add(again)
    finally:
        client.close()

    parts_dir = os.path.join(args.out, "parts")
    os.makedirs(parts_dir, exist_ok=True)
    files = []
    for part in range(1, parts + 1):
        path = os.path.join(parts_dir, f"runs-{part}-of-{parts}.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(results[part])
        files.append(path)
    merged = subprocess.run([sim, "balance-merge", *files, "--out", args.out], check=False)
    if merged.returncode != 0:
        sys.exit(f"balance-cluster: balance-merge failed with {merged.returncode}")
    print(f"balance-cluster: {parts} parts merged into {args.out} in {time.monotonic() - start:.0f} s", flush=True)


def main():
    parser = argparse.ArgumentParser(
        description="Plays the --shard parts of a mergeworks-sim balance run on a Dask cluster and merges them.",
        epilog="Arguments after -- go to every part's `mergeworks-sim balance`.")
    parser.add_argument("--scheduler", required=True, help="the Dask scheduler, e.g. tcp://host1:8786")
    parser.add_argument("--parts", type=int, default=0, help="parts to cut the run into (default: 2 per worker)")
    parser.add_argument("--out", default="balance-out", help="folder of the merged results (default balance-out)")
    parser.add_argument("--sim", default=DEFAULT_SIM,
                        help="this machine's mergeworks-sim (for balance-merge; workers run the same path "
                             "unless --worker-dir)")
    parser.add_argument("--worker-dir", default="",
                        help="the folder of mergeworks-sim on every worker (run there, beside its assets)")
    parser.add_argument("--connect-timeout", type=float, default=30, help="seconds to reach the scheduler")
    parser.add_argument("balance", nargs=argparse.REMAINDER, help="-- then the balance arguments")
    args = parser.parse_args()
    if importlib.util.find_spec("distributed") is None:
        sys.exit("balance-cluster: Dask is missing (Debian: apt-get install python3-distributed, "
                 "or tools/setup.sh)")
    if args.parts < 0:
        sys.exit("balance-cluster: --parts must be at least 1")
    if args.parts == 0:
        from distributed import Client
        with Client(args.scheduler, timeout=args.connect_timeout) as c:
            args.parts = max(1, 2 * len(c.scheduler_info()["workers"]))
    run(args)


if __name__ == "__main__":
    main()
