"""make bench: every figure next to its floor or peer, as one table.

Run with Debian's python3 under a private X server (see the Makefile). Only the
ratios are goals; each pair is measured side by side, interleaved, in this run.
"""
import glob
import json
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

from page_first_frame import first_frame_rows

BUILD = sys.argv[1]
WINDOWS_BUILD = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None  # run under wine
SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROBE = os.path.join(BUILD, "bench", "process_probe")
rows = []


def row(figure, value, reference, ratio, goal, met):
    rows.append((figure, value, reference, f"{ratio:.2f}" if ratio is not None else "-",
                 goal, "yes" if met else ("-" if met is None else "NO")))


# The scene's tick planning (PlanSceneTicks) as it ran on the x87's long double
# arithmetic, before the software type: median CPU time of 5 runs on
# 2026-12-15, interleaved with the software build (bench/README.md). CPU time,
# so that the load of the day weighs less in the ratio.
PLAN_SCENE_TICKS_ON_THE_HARDWARE_NS = 326


def benchmark_medians(program, arguments=(), environment=None):
    """Median of each benchmark over repetitions run in random order, so that a
    figure and its floor see the same moments of a shared machine (its load
    moves both by different amounts: the floor is memory-bound, the click is
    not), on one processor, so that neither moves to a busier one midway."""
    output = subprocess.run(
        ["taskset", "-c", str(max(os.sched_getaffinity(0))), program, "--benchmark_format=json",
         "--benchmark_repetitions=9", "--benchmark_enable_random_interleaving=true",
         "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.1", *arguments],
        check=True, capture_output=True, text=True,
        env=None if environment is None else {**os.environ, **environment}).stdout
    return {b["run_name"]: b for b in json.loads(output)["benchmarks"]
            if b["aggregate_name"] == "median"}


# What each floor or peer measures, printed under the table: a ratio means
# only as much as its reference does.
FLOORS = [
    "prompt.png in <img>: a page showing the same prompt as a static image, opened from the "
    "disk in the same headless chromium, interleaved: what any page takes to show that "
    "picture, so the page's ratio is what its code adds",
    "prompt as data URL in <img>: the same image page with the picture inside it as a data "
    "URL, one file as the page is, interleaved with the other two: what a page of one file "
    "takes to show that picture, with no second file to read",
    "memset: one memset of a surface of the click's size (4 bytes a pixel), its own speed "
    "in GB/s beside it: what the C library takes to touch every pixel once; it follows the "
    "machine's memory, so the click's ratio moves with it. The click's own wipe of the "
    "surface stands beside the click: where the processor has AVX-512 and the surface fits "
    "its caches, the wipe stores 16 pixels at a time and can run below memset",
    "sdl_floor: a bare SDL2 program opening the same window and presenting one white frame "
    "the same way, from fork to exit",
    "/bin/true: a process that does nothing, from fork to exit, its minor page faults beside "
    "it: the part of every whole-process figure that is the machine's, not the program's "
    "(exec, the loader, page faults, which cost much more on some virtual machines)",
    "gnuplot png and pngcairo, matplotlib Agg: the same triangle, axes, ticks and labels at "
    "270 x 275 written as PNG into the same folder in memory (bench/peers/)",
    "matplotlib Agg, warm: the same scene (bench/peers/triangle.py) drawn into a BytesIO, "
    "figure, plot calls and savefig, over and over in one interpreter: the median of 30 "
    "pictures after 5 untimed ones, on the same processor as Draw2D's pictures and taking "
    "turns with them",
    "1 thread: the same program making pictures on one thread; each count of threads runs "
    "for half a second at a time, the counts taking turns, five rounds over",
    "matplotlib Agg in the same interpreter: the same scene drawn into a BytesIO in the very "
    "interpreter that makes draw2d's pictures, the two taking turns, nine rounds of 100 "
    "draw2d pictures and 5 of matplotlib's, each figure the median of its rounds' medians",
    "import matplotlib.pyplot: the import that a matplotlib program starts with, timed the "
    "same way as import draw2d inside a fresh /usr/bin/python3, the two taking turns: the "
    "median of 15 fresh interpreters each",
    "1 thread (Python): the same Python program making pictures on one thread of its own; "
    "one and two threads take turns for half a second at a time, five rounds over",
]


def click_row(medians, size, name):
    """The click on a surface of `size` ("270/275") against memset of it, its own
    wipe beside it; the designed surface's has the goal."""
    us = lambda benchmark: medians[f"{benchmark}/{size}"]["real_time"] / 1000  # noqa: E731
    click, floor, wipe = us("Click"), us("MemsetFloor"), us("Wipe")
    width, height = (int(side) for side in size.split("/"))
    bandwidth = width * height * 4 / (floor * 1000)  # bytes per ns: GB/s
    allocs = medians[f"Click/{size}"].get("allocs/click", 0)
    designed = size == "270/275"
    row(f"{name} ({allocs:g} allocations)", f"{click:.1f} µs (its wipe {wipe:.1f})",
        f"memset {floor:.1f} µs ({bandwidth:.0f} GB/s)", click / floor,
        "<= 3 (and no allocation)" if designed else "grows with pixels",
        click / floor <= 3 and allocs == 0 if designed else None)


def in_process():
    medians = benchmark_medians(os.path.join(BUILD, "bench", "draw2d_bench"))
    us = lambda name: medians[name]["real_time"] / 1000  # noqa: E731 (ns to µs)
    for size in ("270/275", "1920/1080", "3840/2160"):
        click_row(medians, size, f"click, {size.replace('/', 'x')} surface")
    # The same click with every fill taken by the copies, the path of most
    # users' processors, which have no AVX-512: on one that has, the row above
    # is not theirs.
    portable = benchmark_medians(os.path.join(BUILD, "bench", "draw2d_bench"),
                                 ["--benchmark_filter=^(Click|MemsetFloor|Wipe)/270/275$"],
                                 {"DRAW2D_PORTABLE_FILLS": "1"})
    click_row(portable, "270/275", "click, 270x275, fills by the copies, DRAW2D_PORTABLE_FILLS=1")
    near, far = us("PlanNearZero"), us("PlanFarFromZero")
    row("tick placement 1e9..1e9+5", f"{far * 1000:.0f} ns", f"0..5: {near * 1000:.0f} ns",
        far / near, "<= 1.5", far / near <= 1.5)
    plan, before = medians["PlanSceneTicks"]["cpu_time"], PLAN_SCENE_TICKS_ON_THE_HARDWARE_NS
    row("PlanTicks, the scene's two axes (CPU time)", f"{plan:.0f} ns",
        f"on the x87: {before:.0f} ns", plan / before, "<= 2", plan / before <= 2)
    # Each TicksX figure against the same work near zero: the far axis's sixty
    # label glyphs drawn on the near one too, the long range's error raised
    # after the nine ticks too. The plain figures stay beside them.
    near, far = us("TicksNearZeroWithTheFarLabels"), us("TicksFarFromZero")
    row(f"TicksX 1e9..1e9+5 (0..5 alone: {us('TicksNearZero'):.2f} µs)", f"{far:.2f} µs",
        f"0..5 + 60 glyphs: {near:.2f} µs", far / near, "<= 1.5", far / near <= 1.5)
    nine, huge = us("TicksNineOfNineAndTheError"), us("TicksNineOf2To31")
    row(f"TicksX, 2^31 ticks, 9 visible, raises (9 alone: {us('TicksNineOfNine'):.2f} µs)",
        f"{huge:.2f} µs", f"9 + the error: {nine:.2f} µs", huge / nine, "<= 2", huge / nine <= 2)


def extended():
    """Our extended arithmetic against the x87's, where long double is that."""
    program = os.path.join(BUILD, "bench", "extended_bench")
    if not os.path.exists(program):
        print("bench: no extended_bench: long double is not the x87 format here", file=sys.stderr)
        return
    medians = benchmark_medians(program)
    ns = lambda name: medians[name]["real_time"]  # noqa: E731
    for operation in ("Add", "Multiply", "Divide", "Less"):
        software, hardware = ns(f"Software{operation}"), ns(f"Hardware{operation}")
        row(f"extended {operation.lower()}, checked, in software", f"{software:.1f} ns",
            f"x87: {hardware:.1f} ns", software / hardware, "", None)
    for axis in ("X", "Y"):
        software, hardware = ns(f"SoftwareMap{axis}"), ns(f"HardwareMap{axis}")
        row(f"Map{axis}, in software", f"{software:.1f} ns", f"on the x87: {hardware:.1f} ns",
            software / hardware, "<= 2", software / hardware <= 2)


def matplotlib_missing():
    """Why matplotlib cannot be a peer here, or None where it can."""
    if subprocess.run(["/usr/bin/python3", "-c", "import matplotlib"],
                      capture_output=True).returncode == 0:
        return None
    return "python3-matplotlib is not installed (make bench installs it when it can)"


def warm_matplotlib(processor):
    """matplotlib's median time for one picture, in ms, in one interpreter
    after a warm-up, on the given processor."""
    output = subprocess.run(
        ["taskset", "-c", str(processor), "/usr/bin/python3", "-B",  # no __pycache__ in bench/
         os.path.join(SOURCE, "bench", "peers", "triangle_warm.py"), "5", "30"],
        check=True, capture_output=True, text=True).stdout
    return json.loads(output)["median_ns"] / 1e6


def picture_to_png():
    """A new picture, the triangle and its PNG bytes, over and over in one
    process, against matplotlib drawing the same into memory in one warm
    interpreter; then where the picture's time goes. The two take turns, three
    rounds over, on the processor benchmark_medians uses; each figure is the
    median of its rounds."""
    program = os.path.join(BUILD, "bench", "picture_bench")
    peer_missing = matplotlib_missing()
    processor = max(os.sched_getaffinity(0))
    ours, theirs = [], []
    for _ in range(3):
        ours.append(benchmark_medians(program))
        if peer_missing is None:
            theirs.append(warm_matplotlib(processor))
    us = lambda name: statistics.median(m[name]["real_time"] for m in ours) / 1000  # noqa: E731
    faults = lambda name: statistics.median(m[name]["faults"] for m in ours)  # noqa: E731
    whole = us("PictureToPng")
    row(f"Triangle to PNG bytes, in one process, warm ({faults('PictureToPng'):.0f} page faults)",
        f"{whole:.0f} µs", "", None, "", None)
    if peer_missing is None:
        peer = statistics.median(theirs)
        row("  faster than matplotlib Agg, warm", f"{peer * 1000 / whole:.1f}x", f"{peer:.1f} ms",
            peer * 1000 / whole, ">= 30", peer * 1000 / whole >= 30)
    else:
        row("  faster than matplotlib Agg, warm", f"not run: {peer_missing}", "", None, ">= 30",
            None)
    # The parts, each measured apart: what is left of the whole is what they
    # leave out, such as memory the allocator gives back after every picture
    # and faults in again (the whole's page faults against the parts' none).
    new, drawn = us("NewPicture"), us("NewPictureAndTriangle")
    png = us("PngOfTheTriangle")
    parts = [("new picture, its FreeType engine and face", new),
             ("the triangle on the new picture, its glyphs rendered", drawn - new),
             ("Png() of the drawn picture", png),
             ("the rest: the whole less its parts", whole - drawn - png)]
    for name, part in parts:
        bulk = " (the bulk)" if part / whole > 0.5 else ""
        row(f"  of it: {name}{bulk}", f"{part:.0f} µs", f"of {whole:.0f} µs", part / whole, "",
            None)
    again = us("TriangleAgain")
    row("  the triangle again on a kept picture, its glyphs kept", f"{again:.1f} µs",
        f"on a new picture: {drawn - new:.0f} µs", again / (drawn - new), "", None)


def threads():
    """Pictures a second, each a new picture, the triangle and Png(), on 1, 2
    and 4 threads and on one for every processor this run may use."""
    processors = len(os.sched_getaffinity(0))
    counts = sorted({1, 2, 4, processors})
    output = subprocess.run(
        [os.path.join(BUILD, "bench", "picture_threads"), "--seconds", "0.5", "--rounds", "5"]
        + [str(count) for count in counts], check=True, capture_output=True, text=True).stdout
    samples = {count: [] for count in counts}
    for line in output.split("\n"):
        if line:
            fields = dict(item.split("=") for item in line.split())
            samples[int(fields["threads"])].append(
                (int(fields["pictures"]) / float(fields["seconds"]),
                 int(fields["page_faults"]) / int(fields["pictures"])))
    rate = {count: statistics.median(r for r, _ in samples[count]) for count in counts}
    faults = statistics.median(f for _, f in samples[1])
    row(f"threads: pictures a second, new + triangle + Png(), 1 thread ({faults:.0f} page faults "
        "a picture)", f"{rate[1]:.0f}/s", "", None, "", None)
    for count in counts[1:]:
        name = f"  {count} threads" + (", one for every processor" if count == processors else "")
        goal, met = "", None
        if count == 4:
            goal, met = ">= 3.2", rate[4] / rate[1] >= 3.2
            if processors < 4:
                goal, met = f"none: {processors} processors here, fewer than 4", None
        row(name, f"{rate[count]:.0f}/s", f"1 thread: {rate[1]:.0f}/s", rate[count] / rate[1],
            goal, met)


# Where the build puts the draw2d module (python/CMakeLists.txt).
PYTHON_MODULE_DIR = os.path.join(BUILD, "python", "module")
PYTHON_SCRIPT = os.path.join(SOURCE, "bench", "python_module.py")


def python_module_missing():
    """Why the draw2d module cannot be measured here, or None where it can."""
    if glob.glob(os.path.join(PYTHON_MODULE_DIR, "draw2d.*.so")):
        return None
    return "no draw2d module: this preset's build has DRAW2D_PYTHON off"


def python_env():
    """The environment the draw2d module and the peers' scene import in."""
    path = [PYTHON_MODULE_DIR, os.path.join(SOURCE, "bench", "peers")]
    return dict(os.environ, PYTHONPATH=os.pathsep.join(path))


def python_warm():
    """draw2d.triangle().png() against matplotlib drawing the same scene into
    a BytesIO, taking turns in one interpreter, on the processor the other
    in-process figures use."""
    title = "Triangle to PNG bytes from Python, warm, in one interpreter"
    missing = python_module_missing() or matplotlib_missing()
    if missing is not None:
        row(title, f"not run: {missing}", "", None, "", None)
        row("  faster than matplotlib Agg in the same interpreter", f"not run: {missing}", "",
            None, ">= 30", None)
        return
    output = subprocess.run(
        ["taskset", "-c", str(max(os.sched_getaffinity(0))), "/usr/bin/python3", "-B",
         PYTHON_SCRIPT, "warm", "9"], check=True, capture_output=True, text=True,
        env=python_env()).stdout
    measured = json.loads(output)
    ours, theirs = measured["draw2d_ns"] / 1000, measured["matplotlib_ns"] / 1e6
    row(f"{title} ({measured['draw2d_page_faults']:.0f} page faults)", f"{ours:.0f} µs", "",
        None, "", None)
    row("  faster than matplotlib Agg in the same interpreter", f"{theirs * 1000 / ours:.1f}x",
        f"{theirs:.1f} ms", theirs * 1000 / ours, ">= 30", theirs * 1000 / ours >= 30)


# Times one import in the fresh interpreter this runs in, in ns. Only sys and
# time come before it, both built into the interpreter: neither loads anything
# the import would otherwise load.
IMPORT_TIMER = ("import sys, time\n"
                "start = time.perf_counter_ns()\n"
                "__import__(sys.argv[1])\n"
                "print(time.perf_counter_ns() - start)\n")


def python_import():
    """The wall time of `import draw2d` and of `import matplotlib.pyplot`, each
    in a fresh interpreter, taking turns: the median of 15 runs of each after
    two untimed ones (the first matplotlib of a machine builds its font
    list)."""
    title = "import draw2d, in a fresh interpreter"
    missing = python_module_missing() or matplotlib_missing()
    if missing is not None:
        row(title, f"not run: {missing}", "", None, "<= 0.1", None)
        return
    modules = ("draw2d", "matplotlib.pyplot")
    times = {module: [] for module in modules}
    for run in range(17):
        for module in modules:
            output = subprocess.run(["/usr/bin/python3", "-c", IMPORT_TIMER, module], check=True,
                                    capture_output=True, text=True, env=python_env()).stdout
            if run >= 2:
                times[module].append(int(output) / 1e6)
    ours, theirs = (statistics.median(times[module]) for module in modules)
    row(title, f"{ours:.1f} ms", f"import matplotlib.pyplot: {theirs:.0f} ms", ours / theirs,
        "<= 0.1", ours / theirs <= 0.1)


def python_threads():
    """Pictures a second from Python, triangle().png(), on one thread and on
    two, the interpreter's lock released while the library draws and
    encodes."""
    title = "Python threads: pictures a second, triangle().png(), 1 thread"
    missing = python_module_missing()
    processors = len(os.sched_getaffinity(0))
    goal = ">= 1.7" if processors >= 2 else f"none: {processors} processor here, fewer than 2"
    if missing is not None:
        row(title, f"not run: {missing}", "", None, "", None)
        row("  2 threads", f"not run: {missing}", "", None, goal, None)
        return
    output = subprocess.run(
        ["/usr/bin/python3", "-B", PYTHON_SCRIPT, "threads", "0.5", "5", "1", "2"], check=True,
        capture_output=True, text=True, env=python_env()).stdout
    samples = {1: [], 2: []}
    for line in output.split("\n"):
        if line:
            fields = dict(item.split("=") for item in line.split())
            samples[int(fields["threads"])].append(int(fields["pictures"])
                                                   / float(fields["seconds"]))
    one, two = statistics.median(samples[1]), statistics.median(samples[2])
    row(title, f"{one:.0f}/s", "", None, "", None)
    row("  2 threads", f"{two:.0f}/s", f"1 thread: {one:.0f}/s", two / one, goal,
        two / one >= 1.7 if processors >= 2 else None)


def probe(command, window=False, runs=10, env=None):
    arguments = [PROBE] + (["--window"] if window else []) + ["--runs", str(runs), "--"] + command
    fields = dict(item.split("=") for item in
                  subprocess.run(arguments, check=True, capture_output=True, text=True, env=env)
                  .stdout.split())
    return float(fields["wall_ms"]), int(fields["maxrss_kb"])


def side_by_side(commands, window=False, rounds=3, env=None, runs=10):
    """Median over rounds of each command's median, the commands interleaved."""
    results = {name: [] for name in commands}
    for _ in range(rounds):
        for name, command in commands.items():
            results[name].append(probe(command, window, runs=runs, env=env))
    return {name: (statistics.median(t for t, _ in samples),
                   statistics.median(m for _, m in samples))
            for name, samples in results.items()}


def page_faults(command):
    """Minor page faults of one run, from the kernel's count for waited-for
    children."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_minflt
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return resource.getrusage(resource.RUSAGE_CHILDREN).ru_minflt - before


def process_floor():
    """The cost of any process on this machine, which every whole-process row
    includes: rows that moved between machines moved by this much."""
    time, memory = side_by_side({"true": ["/bin/true"]})["true"]
    row(f"process start to exit, /bin/true ({page_faults(['/bin/true'])} page faults)",
        f"{time:.1f} ms", f"{memory / 1024:.1f} MB", None, "", None)


def start_up():
    # Nine rounds, not three: a start's time through the X server varies by a
    # third from one round to the next on a shared machine, and a round takes
    # only half a second.
    measured = side_by_side({"draw2d": [os.path.join(BUILD, "draw2d")],
                             "floor": [os.path.join(BUILD, "bench", "sdl_floor")]}, window=True,
                            rounds=9)
    (time, memory), (floor_time, floor_memory) = measured["draw2d"], measured["floor"]
    row("start-up to first frame and close, time", f"{time:.1f} ms",
        f"sdl_floor {floor_time:.1f} ms", time / floor_time, "<= 1.15", time / floor_time <= 1.15)
    row("start-up to first frame and close, peak memory", f"{memory / 1024:.1f} MB",
        f"sdl_floor {floor_memory / 1024:.1f} MB", memory / floor_memory, "<= 1.3",
        memory / floor_memory <= 1.3)


def windows_start_up():
    """draw2d.exe against a bare SDL2 window, both under wine with the test
    suite's prefix and a wineserver kept running, as the tests run them. Only
    the time: wine's own processes hold the memory."""
    if WINDOWS_BUILD is None:
        return
    wine_dir = os.path.join(WINDOWS_BUILD, "wine")
    home = os.path.join(wine_dir, "home")
    env = dict(os.environ, WINEPREFIX=os.path.join(wine_dir, "prefix"), HOME=home,
               XDG_CACHE_HOME=os.path.join(home, ".cache"),
               XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), WINEDEBUG="-all")
    session = os.path.join(SOURCE, "tests", "scripts", "wine_session.sh")
    subprocess.run(["bash", session, "start"], check=True, env=env, stdout=subprocess.DEVNULL)
    try:
        wine = "/usr/lib/wine/wine64"
        measured = side_by_side(
            {"draw2d": [wine, os.path.join(WINDOWS_BUILD, "draw2d.exe")],
             "floor": [wine, os.path.join(WINDOWS_BUILD, "bench", "sdl_floor.exe")]},
            window=True, env=env, runs=5)  # two seconds a start
    finally:
        subprocess.run(["bash", session, "stop"], check=True, env=env, capture_output=True)
    time, floor_time = measured["draw2d"][0], measured["floor"][0]
    row("draw2d.exe under wine: start-up to first frame and close, time", f"{time:.1f} ms",
        f"sdl_floor.exe {floor_time:.1f} ms", time / floor_time, "<= 1.15",
        time / floor_time <= 1.15)


def ram_folder():
    """A folder in memory where there is one: the figures are the programs', not
    the disk's, whose flush latency varies by orders of magnitude."""
    return tempfile.mkdtemp(dir="/dev/shm" if os.path.isdir("/dev/shm") else None)


def whole_process():
    out = ram_folder()
    commands = {"draw2d-snapshot": [os.path.join(BUILD, "tools", "draw2d-snapshot"),
                                    os.path.join(out, "d.png")]}
    peers = {"gnuplot png": ("gnuplot", "png", 5), "gnuplot pngcairo": ("gnuplot", "pngcairo", 5),
             "matplotlib Agg": ("python3", None, 50)}
    gnuplot_script = os.path.join(SOURCE, "bench", "peers", "triangle.gp")
    for name, (tool, terminal, _) in peers.items():
        if tool == "gnuplot" and shutil.which("gnuplot"):
            commands[name] = ["gnuplot", "-e", f"term='{terminal}'; out='{out}/g.png'",
                              gnuplot_script]
        elif tool == "python3" and subprocess.run(["/usr/bin/python3", "-c", "import matplotlib"],
                                                  capture_output=True).returncode == 0:
            commands[name] = ["/usr/bin/python3",
                              os.path.join(SOURCE, "bench", "peers", "triangle.py"),
                              f"{out}/m.png"]
        else:
            print(f"bench: skipping {name}: {tool} {'with matplotlib ' if terminal is None else ''}"
                  "is not installed (make bench installs it when it can)", file=sys.stderr)
    measured = side_by_side(commands, rounds=2)
    time, memory = measured.pop("draw2d-snapshot")
    faults = page_faults(commands["draw2d-snapshot"])
    row(f"snapshot to PNG, one click ({faults} page faults)", f"{time:.1f} ms",
        f"{memory / 1024:.1f} MB", None, "", None)
    for name, (peer_time, peer_memory) in measured.items():
        speed_goal = peers[name][2]
        row(f"  faster than {name}", f"{peer_time / time:.1f}x", f"{peer_time:.1f} ms",
            peer_time / time, f">= {speed_goal}", peer_time / time >= speed_goal)
        row(f"  less memory than {name}", f"{memory / 1024:.1f} MB", f"{peer_memory / 1024:.1f} MB",
            memory / peer_memory, "< 1", memory < peer_memory)


def replacing_on_disk():
    """What the fsync before replacing a file costs on this machine's disk."""
    snapshot = os.path.join(BUILD, "tools", "draw2d-snapshot")
    disk, ram = tempfile.mkdtemp(), ram_folder()
    measured = side_by_side({"disk": [snapshot, os.path.join(disk, "d.png")],
                             "ram": [snapshot, os.path.join(ram, "d.png")]})
    (time, _), (ram_time, _) = measured["disk"], measured["ram"]
    row("  replacing a file on disk (fsync)", f"{time:.1f} ms", f"in memory {ram_time:.1f} ms",
        time / ram_time, "", None)
    shutil.rmtree(disk)
    shutil.rmtree(ram)


def page_first_frame():
    """The page's first frame against the same prompt as a static image."""
    for figure_row in first_frame_rows(os.path.join(SOURCE, "build", "web", "draw2d.html")):
        row(*figure_row)


def large_snapshot():
    """Peak memory of a snapshot at the largest size: the frame once, plus little."""
    side = 16384
    frame_kb = side * side * 4 // 1024
    with tempfile.TemporaryDirectory() as out:
        _, memory = probe([os.path.join(BUILD, "tools", "draw2d-snapshot"),
                           "--size", f"{side}x{side}", os.path.join(out, "large.png")], runs=1)
    limit_kb = frame_kb * 3 // 2 + 8 * 1024
    row(f"snapshot {side}x{side}, peak memory", f"{memory / 1024:.0f} MB",
        f"frame {frame_kb / 1024:.0f} MB", memory / frame_kb, "<= 1.5x frame + 8 MB",
        memory <= limit_kb)


in_process()
extended()
picture_to_png()
threads()
python_warm()
python_import()
python_threads()
process_floor()
start_up()
windows_start_up()
whole_process()
replacing_on_disk()
large_snapshot()
page_first_frame()
widths = [max(len(str(r[i])) for r in rows + [("figure", "value", "floor / peer", "ratio", "goal",
                                                 "met")]) for i in range(6)]
header = ("figure", "value", "floor / peer", "ratio", "goal", "met")
for line in [header, tuple("-" * w for w in widths)] + rows:
    print(" | ".join(str(cell).ljust(width) for cell, width in zip(line, widths)))
print("\nWhat the floors and peers measure:")
for floor in FLOORS:
    print(f"- {floor}")
