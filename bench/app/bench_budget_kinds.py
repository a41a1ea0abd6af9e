#!/usr/bin/env python3
"""Time and peak memory of the console's HTML5 tour of every kind of very
large panorama at each memory budget, beside `vips dzsave` of the same file.

Kinds: baseline and progressive JPEG, plain and interlaced PNG, 8-bit TIFF in
strips, 16-bit TIFF in tiles, a GPano band (a JPEG of part of a panorama with
its crop tags) and a strip of six cube faces (an 8-bit TIFF six times as wide
as high); float OpenEXR (of half the pixels: four bytes a channel), Photoshop
large documents raw and in PackBits rows, WebP (16,000 x 8,000 whatever the
size asked: the format's sides end at 16,383), a GPano partial (a crop of half
the turn and half the height of a panorama twice as wide), and pictures a few
pixels off their shape: a JPEG two rows over 2:1 and a strip six columns short
of six faces, both taken as cylinders. Each row gives the faces' edge the run
wrote beside the one the picture's pixels per degree give (a quarter turn).
Each picture is made by vips_makepicture (built beside this script)
in the scratch folder, run through `vips dzsave` once and through
`halvora --cli` once per budget, and removed with its outputs before the next
is made, so the disk holds one input at a time.

Each run is a process of its own, in a home of its own laid out as the console
benchmarks' (consolebench.h: home, config, tmp and work below the run's
folder, windows offscreen), with the budget stored as the Settings window
stores it (general/memory). The peak is the largest sum of the resident sizes
of the run's whole process tree, sampled every 20 ms, or the kernel's peak of
its largest process where that is larger. A run whose tree passes --limit is
stopped, and so is one that would leave less than --disk-floor GiB of the
disk free (its temporary files can be many times the picture's). Each row
says whether the peak is within 5 % of the budget (at most 1.05 times it) and, if it is not, whether the run said why on standard error
(the floor sentence "... needs a memory budget of at least ..."); a row that
is neither is flagged, and so is one whose peak is more than 5 % over what its
sentence said the run would use. The load average is recorded beside each row: the
machine may be shared.

    bench_budget_kinds.py [--gigapixels 1,2] [--budgets 256,500,1000]
                          [--kinds jpeg,...] [--scratch DIR] [--table FILE]
"""

import argparse
import math
import re
import os
import resource
import shutil
import signal
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
KINDS = ["jpeg", "jpeg-progressive", "png", "png-interlaced", "tiff-8", "tiff-16", "gpano", "cube-strip", "exr", "psb",
         "psb-rle", "webp", "gpano-partial", "jpeg-two-rows-over", "strip-six-short"]
# libjpeg writes at most 65500 pixels a side; a 2-gigapixel band of a panorama that
# wide is all but its full height, which is what it is made as.
JPEG_MAX = 65500
PAGE = os.sysconf("SC_PAGE_SIZE")


def shape(kind, gigapixels):
    """The maker's kind, width, height, GPano numbers, file suffix and the faces' edge the picture's pixels per
    degree give (a quarter of the pixels of a whole turn) of a kind at a size."""
    pixels = gigapixels * 1e9
    if kind in ("cube-strip", "strip-six-short"):
        face = int(math.sqrt(pixels / 6)) // 16 * 16
        # Six columns short, the strip is a cylinder of the whole turn.
        w = 6 * face - (6 if kind == "strip-six-short" else 0)
        return "tiff-8", w, face, None, "tif", face if kind == "cube-strip" else w // 4
    if kind == "gpano":
        full_w = min(int(math.sqrt(4 * pixels)), JPEG_MAX) // 16 * 16
        full_h = full_w // 2
        h = min(int(pixels / full_w) // 16 * 16, full_h)
        return "gpano", full_w, h, (full_w, full_h, 0, (full_h - h) // 2), "jpg", full_w // 4
    if kind == "gpano-partial":
        w = min(int(math.sqrt(2 * pixels)), JPEG_MAX) // 16 * 16
        h = w // 2
        return "gpano", w, h, (2 * w, w, w // 2, h // 2), "jpg", 2 * w // 4
    if kind == "webp":
        return "webp", 16000, 8000, None, "webp", 4000
    if kind == "exr":
        w = int(math.sqrt(pixels)) // 16 * 16
        return "exr", w, w // 2, None, "exr", w // 4
    w = int(math.sqrt(2 * pixels)) // 16 * 16
    if kind == "jpeg-two-rows-over":
        return "jpeg", w, w // 2 + 2, None, "jpg", w // 4
    suffix = {"jpeg": "jpg", "jpeg-progressive": "jpg", "png": "png", "png-interlaced": "png", "psb": "psb",
              "psb-rle": "psb"}.get(kind, "tif")
    return kind, w, w // 2, None, suffix, w // 4


def face_written(output):
    """The faces' edge the run's configuration gives, 0 when it wrote none."""
    try:
        with open(f"{output}/pano.xml", errors="replace") as f:
            match = re.search(r'<input [^>]*\bwidth="(\d+)"', f.read())
        return int(match.group(1)) if match else 0
    except OSError:
        return 0


def tree(pid):
    """pid and every process below it."""
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        try:
            for task in os.listdir(f"/proc/{p}/task"):
                with open(f"/proc/{p}/task/{task}/children") as f:
                    todo.extend(int(c) for c in f.read().split())
        except OSError:
            pass
    return found


def resident(pids):
    total = 0
    for p in pids:
        try:
            with open(f"/proc/{p}/statm") as f:
                total += int(f.read().split()[1]) * PAGE
        except (OSError, IndexError, ValueError):
            pass
    return total


def load_average():
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def free_bytes(folder):
    st = os.statvfs(folder)
    return st.f_bavail * st.f_frsize


def run(argv, cwd, env, log, limit_mib, floor_gib):
    """Runs argv; wall and cpu seconds, peak MiB of the tree, the most disk it took (as the fall of
    the free space, others' use included), exit code, and why it was stopped, if it was."""
    load = load_average()
    free_before = free_bytes(cwd)
    least_free = [free_before]
    with open(log, "wb") as err:
        start = time.monotonic()
        process = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=err,
                                   start_new_session=True)
        peak = [0]
        stopped = [None]
        done = threading.Event()

        def sample():
            while not done.is_set():
                used = resident(tree(process.pid))
                peak[0] = max(peak[0], used)
                free = free_bytes(cwd)
                least_free[0] = min(least_free[0], free)
                # The disk is shared: a run that would fill it is stopped before it does.
                why = (f"over {limit_mib} MiB" if used > limit_mib * 1024 * 1024 else
                       f"disk free under {floor_gib} GiB" if free < floor_gib * 1024 ** 3 else None)
                if why and not stopped[0]:
                    stopped[0] = why
                    os.killpg(process.pid, signal.SIGKILL)
                done.wait(0.02)

        sampler = threading.Thread(target=sample)
        sampler.start()
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.monotonic() - start
        done.set()
        sampler.join()
    # ru_maxrss is the largest single process of those waited for, in KiB.
    peak_mib = max(peak[0] / (1024 * 1024), usage.ru_maxrss / 1024)
    code = os.waitstatus_to_exitcode(status)
    return {"seconds": wall, "cpu": usage.ru_utime + usage.ru_stime, "peak": peak_mib, "exit": code,
            "stopped": stopped[0], "load": load, "disk": (free_before - least_free[0]) / 1e9}


def environment(root):
    """As consolebench.h's prepareRun: the run's own home, settings and temporary folder, no display."""
    env = dict(os.environ)
    env.update(HOME=f"{root}/home", XDG_CONFIG_HOME=f"{root}/config", TMPDIR=f"{root}/tmp",
               QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    return env


def make_home(root, budget):
    for sub in ("home", "config/FernhollowSoftware", "tmp", "work"):
        os.makedirs(f"{root}/{sub}", exist_ok=True)
    # As QSettings writes the key general/memory: its "General" group is
    # escaped, a bare [general] section being read as the top level.
    with open(f"{root}/config/FernhollowSoftware/Halvora.conf", "w") as f:
        f.write(f"[%General]\nmemory={budget}\n")
    with open(f"{root}/work/template.hlvr", "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<halvoraconfig version="7.0.7" rev="20014">'
                "<panorama><id>node1</id><input><type>auto</type></input><output><htmlcss>"
                "<filename>output/pano.xml</filename></htmlcss></output></panorama></halvoraconfig>\n")


def said(log):
    """The lines of a run's standard error that say why it needs more memory than its budget."""
    try:
        with open(log, errors="replace") as f:
            return [line.strip() for line in f if "memory budget" in line]
    except OSError:
        return []


def files_below(folder):
    return sum(len(names) for _, _, names in os.walk(folder))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--gigapixels", default="1,2")
    parser.add_argument("--budgets", default="256,500,1000")
    parser.add_argument("--kinds", default=",".join(KINDS))
    parser.add_argument("--build", default=os.path.normpath(os.path.join(HERE, "../../build")))
    parser.add_argument("--scratch", default="/tmp/bench-budget-kinds")
    parser.add_argument("--limit", type=int, default=6144, help="MiB of a run's tree at which it is stopped")
    parser.add_argument("--disk-floor", type=int, default=4,
                        help="GiB of free disk below which a run is stopped")
    parser.add_argument("--table", help="file the rows are appended to, as they come")
    parser.add_argument("--stop-at", help="HH:MM after which no new picture is started")
    parser.add_argument("--keep", action="store_true", help="keep the last outputs (for a look)")
    args = parser.parse_args()

    halvora = f"{args.build}/src/app/halvora"
    maker = f"{args.build}/bench/app/vips_makepicture"
    for tool in (halvora, maker):
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} is not built")
    os.makedirs(args.scratch, exist_ok=True)
    table = open(args.table, "a") if args.table else None

    def emit(text):
        print(text, flush=True)
        if table:
            table.write(text + "\n")
            table.flush()

    emit("| GP | kind | size | file MB | run | load | s | cpu s | peak MiB | disk GB | s / dzsave | peak / dzsave "
         "| peak / budget | within 5 % or said | exit | face | face of px/deg |")
    emit("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for gp_text in args.gigapixels.split(","):
        gp = float(gp_text)
        for kind in args.kinds.split(","):
            if args.stop_at and time.strftime("%H:%M") >= args.stop_at:
                emit(f"| {gp_text} | {kind} | | | not started: past {args.stop_at} | | | | | | | | | | | |")
                continue
            make_kind, w, h, gpano, suffix, ppd_face = shape(kind, gp)
            root = f"{args.scratch}/run"
            shutil.rmtree(root, ignore_errors=True)
            make_home(root, 500)
            env = environment(root)
            picture = f"{root}/work/pano.{suffix}"
            argv = [maker, make_kind, str(w), str(h), picture] + ([str(v) for v in gpano] if gpano else [])
            made = run(argv, f"{root}/work", env, f"{args.scratch}/make.log", args.limit, args.disk_floor)
            size = f"{w} x {h}"
            if made["exit"] != 0 or not os.path.exists(picture):
                emit(f"| {gp_text} | {kind} | {size} | | not made ({made['stopped'] or 'exit %d' % made['exit']}, "
                     f"{made['peak']:.0f} MiB, {made['seconds']:.0f} s) | {made['load']} | | | | | | | | | | | |")
                shutil.rmtree(root, ignore_errors=True)
                continue
            mb = os.path.getsize(picture) / 1e6
            print(f"  made {kind} {size} in {made['seconds']:.0f} s, {made['peak']:.0f} MiB", flush=True)

            dz = run(["vips", "dzsave", picture, f"{root}/dz/pano", "--tile-size", "510", "--overlap", "1",
                      "--suffix", ".jpg[Q=85]"], f"{root}/work", env, f"{args.scratch}/dzsave.log", args.limit,
                     args.disk_floor)
            os.makedirs(f"{root}/dz", exist_ok=True)
            dz_ok = dz["exit"] == 0 and not dz["stopped"]
            emit(f"| {gp_text} | {kind} | {size} | {mb:.0f} | dzsave | {dz['load']} | {dz['seconds']:.1f} "
                 f"| {dz['cpu']:.0f} | {dz['peak']:.0f} | {dz['disk']:.1f} | 1 | 1 | | | "
                 f"{'stopped: ' + dz['stopped'] if dz['stopped'] else dz['exit']} | | |")
            shutil.rmtree(f"{root}/dz", ignore_errors=True)

            for budget_text in args.budgets.split(","):
                budget = int(budget_text)
                make_home(root, budget)
                shutil.rmtree(f"{root}/work/output", ignore_errors=True)
                shutil.rmtree(f"{root}/tmp", ignore_errors=True)
                os.makedirs(f"{root}/tmp")
                log = f"{args.scratch}/halvora-{gp_text}-{kind}-{budget}.log"
                r = run([halvora, "--cli", "-t", "template.hlvr", f"pano.{suffix}"], f"{root}/work", env, log,
                        args.limit, args.disk_floor)
                tiles = files_below(f"{root}/work/output")
                face = face_written(f"{root}/work/output")
                face_text = f"{face} | {ppd_face}" + ("" if face == ppd_face else " (FLAG)")
                over = r["peak"] / budget
                sentences = said(log)
                with open(log, errors="replace") as f:
                    disk_full = "No space left on device" in f.read()
                if over <= 1.05:
                    verdict = "within"
                elif sentences:
                    verdict = "said: " + " / ".join(sentences)
                    # The sentence names what the run will use: a peak past it is flagged too.
                    floors = [int(m) for m in re.findall(r"will use about (\d+) MiB", " ".join(sentences))]
                    if floors and r["peak"] > 1.05 * max(floors):
                        verdict = f"FLAG: {r['peak'] / max(floors):.2f} times the {max(floors)} MiB said; " + verdict
                else:
                    verdict = "FLAG: over, nothing said"
                # A run cut short has a peak no higher than its whole run's: over is over all the same.
                cut = (f"stopped, {r['stopped']}" if r["stopped"] else
                       "the disk was full (No space left on device)" if disk_full else None)
                if cut:
                    verdict = (f"{verdict} (by the time {cut})" if verdict.startswith("FLAG") else
                               f"not measured: {cut}")
                exit_text = f"{r['exit']}" + ("" if r["exit"] != 0 or tiles else " (no files)")
                emit(f"| {gp_text} | {kind} | {size} | {mb:.0f} | halvora {budget} MiB | {r['load']} "
                     f"| {r['seconds']:.1f} | {r['cpu']:.0f} | {r['peak']:.0f} | {r['disk']:.1f} "
                     f"| {r['seconds'] / dz['seconds']:.2f} | {r['peak'] / dz['peak']:.2f} | {over:.2f} "
                     f"| {verdict} | {exit_text}, {tiles} files | {face_text} |" if dz_ok else
                     f"| {gp_text} | {kind} | {size} | {mb:.0f} | halvora {budget} MiB | {r['load']} "
                     f"| {r['seconds']:.1f} | {r['cpu']:.0f} | {r['peak']:.0f} | {r['disk']:.1f} | | | {over:.2f} "
                     f"| {verdict} "
                     f"| {exit_text}, {tiles} files | {face_text} |")
                if not args.keep:
                    shutil.rmtree(f"{root}/work/output", ignore_errors=True)
            if not args.keep:
                shutil.rmtree(root, ignore_errors=True)
    if table:
        table.close()


if __name__ == "__main__":
    main()
