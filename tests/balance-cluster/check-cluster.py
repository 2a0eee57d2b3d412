#!/usr/bin/python3
"""A sharded balance run through a real Dask scheduler and two workers on loopback, one of them
killed while it plays a part, merges to the very results of one local run; a part that fails on
every try fails the run with its seeds.

    check-cluster.py MERGEWORKS_SIM BALANCE_CLUSTER_PY

Exit status 77 (skipped) when Dask is missing.
"""
import filecmp
import importlib.util
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

if importlib.util.find_spec("distributed") is None:
    print("balance_cluster: skipped: Dask is missing (Debian's python3-distributed; tools/setup.sh installs it)")
    sys.exit(77)

SIM, TOOL = (os.path.abspath(a) for a in sys.argv[1:3])
# Two-game parts of a one-hour game each: a second or two per part, time to kill a worker in one.
BALANCE = ["--runs", "8", "--hours", "1", "--policy", "greedy", "--seed", "3", "--threads", "1", "--sample", "120"]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def wait_for(predicate, seconds, what):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return
        time.sleep(0.1)
    raise SystemExit(f"balance_cluster: {what} did not happen within {seconds} s")


def main():
    from distributed import Client

    work = tempfile.mkdtemp(prefix="mw-balance-cluster-")
    processes = []

    def start(name, *command):
        log = open(os.path.join(work, name + ".log"), "w")
        p = subprocess.Popen([sys.executable, "-m", *command], stdout=log, stderr=subprocess.STDOUT,
                             start_new_session=True)
        processes.append(p)
        return p

    try:
        scheduler_file = os.path.join(work, "scheduler.json")
        start("scheduler", "distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", "0",
              "--no-dashboard", "--scheduler-file", scheduler_file)
        wait_for(lambda: os.path.exists(scheduler_file) and os.path.getsize(scheduler_file) > 0, 60, "the scheduler")
        with open(scheduler_file, encoding="utf-8") as f:
            address = json.load(f)["address"]
        workers = {}
        for name in ("w1", "w2"):
            workers[name] = start(name, "distributed.cli.dask_worker", "--scheduler-file", scheduler_file,
                                  "--nthreads", "1", "--no-nanny", "--name", name, "--host", "127.0.0.1",
                                  "--no-dashboard")
        with Client(address, timeout=30) as client:
            client.wait_for_workers(2, timeout=60)

        # The run through the cluster; w2 is killed as soon as it has a part.
        out = os.path.join(work, "cluster")
        run = subprocess.Popen([sys.executable, TOOL, "--scheduler", address, "--parts", "4", "--out", out,
                                "--sim", SIM, "--", *BALANCE], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               text=True)
        lines = []
        killed = False
        for line in run.stdout:
            lines.append(line.rstrip())
            print(" ", line.rstrip())
            if not killed and " on w2" in line:
                workers["w2"].send_signal(signal.SIGKILL)
                killed = True
        run.wait(timeout=240)
        check(run.returncode == 0, f"the cluster run exits with 0, not {run.returncode}")
        check(killed, "a part went to w2, which was killed")
        check(any("again" in l and "w2 lost" in l for l in lines), "the progress tells that w2's part moved on")
        check(sum(" done (" in l for l in lines) == 4, "every part is reported done once")

        local = os.path.join(work, "local")
        subprocess.run([SIM, "balance", *BALANCE, "--out", local], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        for name in ("balance.json", "timeline.csv", "milestones.csv", "comparison.csv"):
            same = os.path.exists(os.path.join(out, name)) and filecmp.cmp(os.path.join(out, name),
                                                                           os.path.join(local, name), shallow=False)
            check(same, f"the cluster's {name} is the local run's")

        # A simulator that fails on every worker: the part is sent twice, then the run stops with its seeds.
        broken = os.path.join(work, "broken")
        os.makedirs(broken)
        fake = os.path.join(broken, "mergeworks-sim")
        with open(fake, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\necho 'mergeworks-sim: the disk is full' >&2\nexit 3\n")
        os.chmod(fake, 0o755)
        failed = subprocess.run([sys.executable, TOOL, "--scheduler", address, "--parts", "2", "--out",
                                 os.path.join(work, "broken-out"), "--sim", SIM, "--worker-dir", broken, "--",
                                 "--runs", "4", "--seed", "3", "--hours", "0.01"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
        print(failed.stdout, failed.stderr)
        check(failed.returncode == 1, f"a part failing twice fails the run (status {failed.returncode})")
        check("failed 2 times" in failed.stderr and "the disk is full" in failed.stderr,
              "the failure names the attempts and the simulator's message")
        check("default seeds 3..5 every 2" in failed.stderr or "default seeds 4..6 every 2" in failed.stderr,
              "the failure names the part's seeds")
        check(failed.stdout.count("sent again") >= 1, "the failed part was sent again")
    finally:
        for p in processes:
            if p.poll() is None:
                p.send_signal(signal.SIGTERM)
        for p in processes:
            try:
                p.wait(timeout=10)
            except subprocess.TimeoutExpired:
                p.kill()
        if not failures:
            shutil.rmtree(work, ignore_errors=True)
    if failures:
        print(f"balance_cluster: {len(failures)} checks failed; logs in {work}")
        sys.exit(1)
    print("balance_cluster: ok")


if __name__ == "__main__":
    main()
