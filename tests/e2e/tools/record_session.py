#!/usr/bin/env python3
"""Runs the program on a pseudo-terminal of a given type and size, types a
scripted session with pauses, and records every byte the program writes,
marked by the step of the script it answered. The recording (JSON) is what
replay_compare.py replays on a terminal model.

usage: record_session.py PROGRAM TERM ROWS COLUMNS SCRIPT OUT
SCRIPT: one step a line, "seconds keys" (keys with \\r, \\x1b escapes), or
"seconds !resize ROWS COLUMNS", or "seconds !wait" (no keys)."""
import fcntl, json, os, pty, select, signal, struct, sys, termios, time

def set_size(fd, rows, columns):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, columns, 0, 0))

def main():
    program, term, rows, columns, script, out = sys.argv[1:7]
    steps = []
    for line in open(script):
        line = line.rstrip("\n")
        if not line or line.startswith("#"):
            continue
        seconds, _, action = line.partition(" ")
        steps.append((float(seconds), action))
    pid, master = pty.fork()
    if pid == 0:
        env = {k: v for k, v in os.environ.items() if k not in ("LINES", "COLUMNS")}
        env["TERM"] = term
        env.setdefault("LANG", "C.UTF-8")
        env["TZ"] = "UTC"
        os.execve(program, [program], env)
    set_size(master, int(rows), int(columns))
    os.kill(pid, signal.SIGWINCH)
    frames = []

    def collect(seconds):
        data = b""
        end = time.monotonic() + seconds
        while True:
            left = end - time.monotonic()
            if left <= 0:
                break
            ready, _, _ = select.select([master], [], [], left)
            if ready:
                try:
                    chunk = os.read(master, 65536)
                except OSError:
                    break
                if not chunk:
                    break
                data += chunk
        return data

    frames.append({"step": "start", "bytes": collect(1.5).decode("latin-1")})
    for seconds, action in steps:
        if action.startswith("!resize"):
            _, r, c = action.split()
            set_size(master, int(r), int(c))
            os.kill(pid, signal.SIGWINCH)
            size = (int(r), int(c))
        elif action.startswith("!wait"):
            pass
        else:
            os.write(master, action.encode().decode("unicode_escape").encode("latin-1"))
        frames.append({"step": action, "size": [int(x) for x in action.split()[1:]]
                       if action.startswith("!resize") else None,
                       "bytes": collect(seconds).decode("latin-1")})
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        pass
    frames.append({"step": "end", "bytes": collect(0.5).decode("latin-1")})
    os.waitpid(pid, 0)
    json.dump({"term": term, "rows": int(rows), "columns": int(columns), "frames": frames},
              open(out, "w"))

main()
