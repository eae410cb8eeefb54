#!/bin/sh
# Fails every write, sync and rename of the data folder in turn, as a broken disk (EIO) and a full
# one (ENOSPC), each both for one call and from that call on, over a purchase, a race payout, a
# championship heat and the final; checks each time that the box holds what the player was told.
# Usage: scripts/disk-fault-sweep.sh [build folder]   (default: build)
set -eu
build=${1:-build}
CT2_FULL_SWEEP=1 SDL_VIDEODRIVER=dummy ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
    "$build/bin/test_app" --gtest_filter='*DiskFaultSweep*'
