#!/usr/bin/env bash
# Times Zyt's timing and exchange commands (bench_timing) and compares its
# JD(UTC) -> BJD(TDB) and HJD(UTC) of 2,000 times from 1990 to 2030 for a
# northern and a southern star with astropy's (geocentre, ERFA's Earth
# ephemeris, the same leap seconds), skipping the days that end with a leap
# second (astropy reads a JD of such a day on a day of 86401 s). astropy's
# light_travel_time leaves out the Sun's Shapiro delay, which Zyt's BJD
# includes: up to 20 microseconds for a star 30 degrees from the Sun, under
# 1 microsecond towards the ecliptic pole.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZYT_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target bench_timing zyt-cli >/dev/null
"$build/bench/bench_timing"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" <<'PY'
import sys, warnings
import numpy as np
warnings.simplefilter("ignore")
rng = np.random.default_rng(1)
jd = np.sort(2447892.5 + rng.uniform(0, 14610, 2000))
with open(sys.argv[1] + "/times.dat", "w") as f:
    for t in jd:
        f.write(f"{t:.8f} 1\n")
PY
for star in "north 05:57:59.30 +53:53:44.9" "south 05:19:51.22 -69:40:02.7"; do
  set -- $star
  for to in bjd_tdb hjd_utc; do
    (cd "$work" && "$OLDPWD/$build/src/app/zyt-cli" -c \
      "open times.dat; time-standard from=jd_utc to=$to ra=$2 dec=$3; dump chans=0" \
      | grep -E '^[0-9]+ ' > "$1-$to.txt")
  done
done
/usr/bin/python3 - "$work" <<'PY'
import sys, warnings
import numpy as np
warnings.simplefilter("ignore")
import astropy.units as u
from astropy.coordinates import EarthLocation, SkyCoord
from astropy.time import Time
from astropy.utils import iers
iers.conf.auto_download = False
work = sys.argv[1]
from decimal import Decimal
# Times as whole days and fractions, so that nothing is lost to double
# rounding (a double holds a JD to 40 microseconds only).
text = [line.split()[0] for line in open(work + "/times.dat")]
day = np.array([float(x.split(".")[0]) for x in text])
frac = np.array([float("0." + x.split(".")[1]) for x in text])
orig = day + frac
def zyt_seconds(path):
    out = []
    for line, t in zip(open(path), text):
        out.append(float((Decimal(line.split()[1]) - Decimal(t)) * 86400))
    return np.array(out)
leap_days = [2441498.5, 2441682.5, 2442047.5, 2442412.5, 2442777.5, 2443143.5, 2443508.5,
             2443873.5, 2444238.5, 2444785.5, 2445150.5, 2445515.5, 2446246.5, 2447160.5,
             2447891.5, 2448256.5, 2448803.5, 2449168.5, 2449533.5, 2450082.5, 2450629.5,
             2451178.5, 2453735.5, 2454831.5, 2456108.5, 2457203.5, 2457753.5]
ok = np.array([not any(d <= t < d + 1 for d in leap_days) for t in orig])
geo = EarthLocation.from_geocentric(0, 0, 0, unit=u.m)
stars = {"north": ("05h57m59.30s", "+53d53m44.9s"), "south": ("05h19m51.22s", "-69d40m02.7s")}
for name, (ra, dec) in stars.items():
    star = SkyCoord(ra, dec, frame="icrs")
    t = Time(day, frac, format="jd", scale="utc", location=geo)
    bjd = t.tdb + t.light_travel_time(star, "barycentric", ephemeris="builtin")
    hjd = (t + t.light_travel_time(star, "heliocentric", ephemeris="builtin")).utc
    for to, ref in (("bjd_tdb", bjd), ("hjd_utc", hjd)):
        ref_seconds = ((ref.jd1 - t.jd1) + (ref.jd2 - t.jd2)) * 86400
        d = np.abs(zyt_seconds(f"{work}/{name}-{to}.txt") - ref_seconds)[ok]
        print(f"{name} {to}: {ok.sum()} times, largest difference from astropy {d.max() * 1e6:.1f} us")
PY
