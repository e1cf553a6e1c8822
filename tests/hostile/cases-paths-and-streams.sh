# Cases on paths and standard streams, sourced by run-hostile.sh (which
# defines case_dir, run, std, drop, in, out, set_dir and limit). Each case's
# "expect" file holds what its report and exit status must show; every
# mismatch is a wrong result.

# expect DIR JSON: what the case must end with (see count-hostile.py).
expect() {
    printf '%s\n' "$2" >"$1/expect"
}

# 21. Names that are not UTF-8, found in a folder, named and listed, in each
# locale a script may run in.
raw=$in/rawnames
for locale in C C.UTF-8 POSIX; do
    d=$(case_dir "rawnames-$locale" "$raw")
    expect "$d" '{"status": 1, "done": 4, "failed": 1}'
    run "$d" env LC_ALL="$locale" -- "${std[@]}" --dest "$d/dest" --files-from "$set_dir/special/rawnames.list" -0 \
        "$raw/in-"$'\xff' "$raw/named-"$'\xe9'".png"
done

# 22. One file at the bottom of a tree as deep as a path may be: the search
# must not walk the path again at every level (a minute is plenty).
d=$(case_dir deep "$in/deep")
expect "$d" '{"status": 0, "done": 1}'
saved_limit=$limit
limit=60
run "$d" -- "${std[@]}" --flat --dest "$d/dest" "$in/deep"
limit=$saved_limit

# 23. The same files named many ways: converted and copied once each.
dupes=$in/dupes
d=$(case_dir dupes "$dupes")
expect "$d" '{"status": 0, "done": 2, "files": 2, "resultFiles": 3}'
run "$d" -- "${std[@]}" --flat --copy-text --dest "$d/dest" --files-from "$set_dir/special/dupes.list" \
    "$dupes" "$dupes/a.png" "$dupes/./sub/../a.png" "$set_dir/special/dupes-link/a.png" "$dupes"

# 24. An unusable destination: missing, a file, and (as nobody) not writable.
d=$(case_dir nodest-missing "$in/nodest")
expect "$d" '{"status": 1, "notAttempted": 3, "resultFiles": 0}'
run "$d" -- "${std[@]}" --dest "$d/dest/missing" "$in/nodest"
d=$(case_dir nodest-file "$in/nodest")
expect "$d" '{"status": 1, "notAttempted": 3, "resultFiles": 0}'
touch "$d/a-file"
run "$d" -- "${std[@]}" --dest "$d/a-file" "$in/nodest"
d=$(case_dir nodest-readonly "$in/nodest")
if [ ${#drop[@]} -gt 0 ]; then
    expect "$d" '{"status": 1, "notAttempted": 3, "resultFiles": 0}'
    chown nobody:nogroup "$d" "$d/home"
    run "$d" "${drop[@]}" -- "${std[@]}" --dest "$d/dest" "$in/nodest"
else
    echo "skipped: needs root that can drop to nobody" >"$d/skipped"
fi

# 25. --target without the high-fidelity road: a usage error, nothing started.
d=$(case_dir target-classic "$in/nodest")
expect "$d" '{"status": 2, "resultFiles": 0, "noReport": true}'
run "$d" -- "${std[@]}" --target 90 --dest "$d/dest" "$in/nodest"

# 26. SIGHUP two seconds into a batch: stopped like SIGTERM, with its report.
d=$(case_dir sighup "$in/sighup")
touch "$d/interrupted"
expect "$d" '{"status": 129, "stopped": true}'
run "$d" /bin/bash -c '"$@" & p=$!; sleep 2; kill -HUP $p; wait $p' hostile -- "${std[@]}" --dest "$d/dest" "$in/sighup"

# 27. Standard error or output a pipe nobody reads, or closed: the files go on.
streams=$in/streams
# Python ignores SIGPIPE, and an ignored signal stays ignored across exec:
# the command line gets it as a shell would give it.
broken_pipe=(/usr/bin/python3 -c 'import os, signal, sys
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
r, w = os.pipe()
os.close(r)
os.dup2(w, int(sys.argv[1]))
os.execv(sys.argv[2], sys.argv[2:])')
for stream in 1 2; do
    d=$(case_dir "stream$stream-pipe" "$streams")
    d2=$(case_dir "stream$stream-closed" "$streams")
    if [ "$stream" = 1 ]; then
        # No report to read: the results must be there all the same.
        expect "$d" '{"status": 1, "resultFiles": 7, "noReport": true}'
        expect "$d2" '{"status": 1, "resultFiles": 7, "noReport": true}'
    else
        expect "$d" '{"status": 1, "done": 7, "failed": 1, "resultFiles": 7}'
        expect "$d2" '{"status": 1, "done": 7, "failed": 1, "resultFiles": 7}'
    fi
    run "$d" "${broken_pipe[@]}" "$stream" -- "${std[@]}" --jobs 1 --dest "$d/dest" "$streams"
    run "$d2" /bin/bash -c 'exec "$@" '"$stream"'>&-' hostile -- "${std[@]}" --jobs 1 --dest "$d2/dest" "$streams"
done
