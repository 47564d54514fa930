#!/usr/bin/env bash
# One Xvfb display shared by the window tests of a ctest run.
#
#   test_display.sh start <state-dir> [Xvfb]   start Xvfb, record its display and pid
#   test_display.sh run <state-dir> <cmd...>   run cmd with DISPLAY set to it
#   test_display.sh stop <state-dir>           stop the Xvfb that start recorded
#
# Xvfb picks a free display number itself (-displayfd) and reports it once it
# accepts connections, so two runs started at once cannot pick the same one.
# -noreset: between two tests the server has no clients, and a server that
# resets then refuses the next test's program while it starts over.
# The screen holds the 650 x 520 window at (20, 20) also at scale 2.
set -euo pipefail
action=${1:?usage: test_display.sh start|run|stop <state-dir> [command...]}
state=${2:?usage: test_display.sh start|run|stop <state-dir> [command...]}
shift 2

# Whether pid is an Xvfb of ours that is still running.
is_running_xvfb() {
    [ -n "$1" ] && kill -0 "$1" 2>/dev/null && [ "$(cat "/proc/$1/comm" 2>/dev/null)" = Xvfb ]
}

stop() {
    local pid
    pid=$(cat "$state/pid" 2>/dev/null || true)
    if is_running_xvfb "$pid"; then
        kill "$pid"
        for _ in $(seq 1 100); do
            is_running_xvfb "$pid" || break
            sleep 0.1
        done
        if is_running_xvfb "$pid"; then
            echo "Xvfb (pid $pid) still running 10 s after SIGTERM; killing it" >&2
            kill -9 "$pid"
        fi
    fi
    rm -f "$state/pid" "$state/display"
}

case $action in
start)
    mkdir -p "$state"
    stop  # an Xvfb left behind by an interrupted run
    rm -f "$state/ready"
    mkfifo "$state/ready"
    # Detached from ctest: its own session, no inherited output pipes.
    setsid "${1:-Xvfb}" -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset \
        3>"$state/ready" </dev/null >"$state/xvfb.log" 2>&1 &
    pid=$!
    number=""
    # Blocks until Xvfb writes its display number; empty if it exits first.
    read -r -t 30 number <"$state/ready" || true
    rm -f "$state/ready"
    if [ -z "$number" ] || ! is_running_xvfb "$pid"; then
        echo "Xvfb did not start; its log:" >&2
        cat "$state/xvfb.log" >&2
        kill "$pid" 2>/dev/null || true
        exit 1
    fi
    echo "$pid" >"$state/pid"
    echo ":$number" >"$state/display"
    echo "Xvfb (pid $pid) serves display :$number"
    ;;
run)
    display=$(cat "$state/display" 2>/dev/null || true)
    if [ -z "$display" ]; then
        echo "no test display in $state: run the tests through ctest, which starts it" >&2
        exit 2
    fi
    DISPLAY=$display exec "$@"
    ;;
stop)
    stop
    ;;
*)
    echo "test_display.sh: unknown action '$action'" >&2
    exit 2
    ;;
esac
