#!/usr/bin/env bash
# Starts a PulseAudio daemon for the sound tests unless one answers, and
# waits until its sink is loaded: the sound tests want it up, not half-started.
if ! pactl info >/dev/null 2>&1; then
    pulseaudio -D --exit-idle-time=-1 2>/dev/null || pulseaudio --start --exit-idle-time=-1 || true
fi
for _ in $(seq 50); do
    pactl list short sinks 2>/dev/null | grep -q . && break
    sleep 0.2
done
exit 0
