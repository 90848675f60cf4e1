#!/usr/bin/env bash
# Times Zyt's corrections of 1,000,000 rows (bench_corrections) and, for the
# same times and star, astropy's light_travel_time (barycentric, geocentre,
# full IAU Earth ephemeris and time scales; it takes a minute or two).
#   ROWS=100000 bench/corrections-vs-astropy.sh   a smaller astropy run
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZYT_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_corrections >/dev/null
"$build/bench/bench_corrections"
/usr/bin/python3 - "${ROWS:-1000000}" <<'PY'
import sys, time, warnings
import numpy as np
warnings.simplefilter("ignore")
import astropy.units as u
from astropy.coordinates import EarthLocation, SkyCoord
from astropy.time import Time
from astropy.utils import iers
iers.conf.auto_download = False
n = int(sys.argv[1])
jd = 2458203.3 + np.arange(1, n + 1) * 2e-6
star = SkyCoord(ra=19.2318333 * 15 * u.deg, dec=12.3006389 * u.deg)
t0 = time.perf_counter()
t = Time(jd, format="jd", scale="utc", location=EarthLocation.from_geocentric(0, 0, 0, unit=u.m))
ltt = t.light_travel_time(star, kind="barycentric")
print(f"astropy light_travel_time: {n} rows: {time.perf_counter() - t0:.3f} s "
      f"(first delay {ltt[0].to(u.s).value:.3f} s)")
PY
