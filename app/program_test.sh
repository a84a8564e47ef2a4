#!/bin/sh
# Program checks of zindelo, one case per call:
#   program_test.sh ZINDELO WORK_FOLDER CASE
# frame_time_nan          a frame time that is not a number is refused with exit status 2
# unusable_data_folder    a data folder that is a file: exit status not 0 and one clear line
# stop_signal             SIGTERM during a headless run: status 0, preferences and picture saved
# input_script_bad_line   a bad input script line stops the run before it starts, naming the line
# input_script_shots      a script's shots are written once their frames are drawn
# record_folder           a folder where a saved record goes: the player is told, the folder stays,
#                         log.txt has the warning though the log is off, and the exit status is 1
# start_time              --start-time: a bad time or a run with a window is refused with exit
#                         status 2; two seeded headless runs from the same time draw the same picture
# help                    --help prints the usage with the options to stdout and exits 0; an
#                         unknown option is refused with exit status 2, pointing at --help
set -u
program=$1
work=$2
case_name=$3
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "FAILED: $*"
    [ -f "$work/stderr" ] && cat "$work/stderr"
    exit 1
}

case "$case_name" in
frame_time_nan)
    "$program" --headless --frames 1 --frame-time nan --data-dir "$work/data" 2>"$work/stderr"
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status, not 2"
    grep -q -- "--frame-time takes seconds between 0 and 1, not 'nan'" "$work/stderr" || fail "no clear message"
    ;;
unusable_data_folder)
    echo "in the way" >"$work/data"
    "$program" --headless --frames 5 --data-dir "$work/data" 2>"$work/stderr"
    status=$?
    [ "$status" -ne 0 ] || fail "exit status 0"
    lines=$(wc -l <"$work/stderr")
    [ "$lines" -eq 1 ] || fail "$lines lines on stderr, not 1"
    grep -q "the data folder $work/data cannot be used, so nothing can be saved" "$work/stderr" ||
        fail "the line does not say what went wrong"
    ;;
stop_signal)
    "$program" --headless --frames 100000000 --data-dir "$work/data" --screenshot "$work/last.png" \
        2>"$work/stderr" &
    pid=$!
    # The log file appears before the frame loop opens; the stop must come while frames run.
    tries=0
    while [ ! -f "$work/data/log.txt" ] && [ "$tries" -lt 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    sleep 2
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status after SIGTERM, not 0"
    [ -s "$work/data/preferences.txt" ] || fail "the preferences were not saved"
    [ -s "$work/last.png" ] || fail "the picture was not written"
    ;;
record_folder)
    # Past the intro and the log-in prompt, the game has saved its account records.
    printf 'wait 60\ndown 0 0.914 0.927\nwait 2\nup 0\n' >"$work/script.txt"
    "$program" --headless --frames 420 --data-dir "$work/data" --input-script "$work/script.txt" \
        2>"$work/stderr" || fail "the first run failed"
    record="$work/data/p2/0/userinfo/launches.dat"
    [ -f "$record" ] || fail "the first run saved no launches.dat"
    rm "$record" && mkdir "$record"
    "$program" --headless --frames 420 --data-dir "$work/data" --input-script "$work/script.txt" \
        2>"$work/stderr"
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status, not 1"
    [ -d "$record" ] || fail "the folder was replaced"
    grep -q "Error: Your saved game could not be read (launches.dat)" "$work/stderr" || fail "the player was not told"
    grep -q "Kept the unreadable file $record" "$work/data/log.txt" || fail "log.txt lacks the warning"
    ;;
input_script_bad_line)
    printf 'wait 2\ndown 0 0.5 1.5\n' >"$work/script.txt"
    "$program" --headless --data-dir "$work/data" --input-script "$work/script.txt" 2>"$work/stderr"
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status, not 2"
    grep -q "input script line 2: down takes a finger 0 to 9 and two view fractions" "$work/stderr" ||
        fail "no clear message"
    [ ! -e "$work/data/log.txt" ] || fail "the run started"
    ;;
input_script_shots)
    printf 'wait 3\nshot %s/third.png\nwait 2\nkey escape\nshot %s/last.png\n' "$work" "$work" >"$work/script.txt"
    "$program" --headless --data-dir "$work/data" --input-script "$work/script.txt" 2>"$work/stderr"
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
    [ -s "$work/third.png" ] || fail "the first shot was not written"
    [ -s "$work/last.png" ] || fail "the last shot was not written"
    ;;
start_time)
    "$program" --headless --frames 1 --start-time 2026-03-02 --data-dir "$work/data" 2>"$work/stderr"
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status for a time without its hours, not 2"
    grep -q -- "--start-time takes a UTC time as YYYY-MM-DDTHH:MM:SS, not '2026-03-02'" "$work/stderr" ||
        fail "no clear message for a bad time"
    "$program" --frames 1 --start-time 2026-03-02T10:00:00 --data-dir "$work/data" 2>"$work/stderr"
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status for a run with a window, not 2"
    grep -q -- "--start-time is for headless runs (--headless)" "$work/stderr" || fail "no clear message for a window"
    for run in one two; do
        "$program" --headless --frames 300 --draw final --seed 1 --start-time 2026-03-02T10:00:00 \
            --data-dir "$work/data-$run" --screenshot "$work/$run.png" 2>"$work/stderr" ||
            fail "the run from the start time failed"
    done
    cmp -s "$work/one.png" "$work/two.png" || fail "two runs from the same start time drew different pictures"
    ;;
help)
    "$program" --help >"$work/stdout" 2>"$work/stderr"
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status, not 0"
    head -n 1 "$work/stdout" | grep -q "^Usage: zindelo" || fail "the output does not start with the usage"
    for option in --headless --frames --data-dir --seed --start-time --input-script --help; do
        grep -q -- "^  $option" "$work/stdout" || fail "the usage does not list $option"
    done
    "$program" --no-such-option 2>"$work/stderr" >"$work/stdout"
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status for an unknown option, not 2"
    grep -q -- "Unknown option --no-such-option (see --help)" "$work/stderr" || fail "no pointer to --help"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
echo "passed: $case_name"
