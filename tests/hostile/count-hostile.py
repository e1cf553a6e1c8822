"""Checksums and counts for run-hostile.sh.
  count-hostile.py checksums INPUTS_DIR OUT.json
  count-hostile.py count RUNS_DIR"""
import base64
import hashlib
import json
import os
import resource
import stat
import sys

# The deep tree: fwalk recurses and holds a descriptor per level.
sys.setrecursionlimit(20000)
_soft, _hard = resource.getrlimit(resource.RLIMIT_NOFILE)
if _hard == resource.RLIM_INFINITY or _hard > _soft:
    resource.setrlimit(resource.RLIMIT_NOFILE, (_hard if _hard != resource.RLIM_INFINITY else 65536, _hard))

ESCAPES = {'\n': '\\n', '\t': '\\t', '\r': '\\r', '\x1b': '\\e'}
TAGS = (b'iCCP', b'gAMA', b'cHRM', b'sRGB', b'pHYs')


def checksums(root, target):
    # fwalk opens relative to folder descriptors, so paths longer than the
    # system allows are read too.
    sums = {}
    for folder, _, files, fd in os.fwalk(root):
        for name in files:
            path = os.path.join(folder, name)
            mode = os.lstat(name, dir_fd=fd).st_mode
            if not stat.S_ISREG(mode):
                sums[path] = 'special'
                continue
            try:
                handle = os.open(name, os.O_RDONLY, dir_fd=fd)
            except PermissionError:
                # Locked for whoever runs this (not root): size and time tell a change.
                info = os.stat(name, dir_fd=fd)
                sums[path] = 'unreadable %d %d' % (info.st_size, info.st_mtime_ns)
                continue
            digest = hashlib.sha256()
            while True:
                block = os.read(handle, 1 << 20)
                if not block:
                    break
                digest.update(block)
            os.close(handle)
            sums[path] = digest.hexdigest()
    json.dump(sums, open(target, 'w'))


def read(path, default=''):
    try:
        with open(path, encoding='utf-8', errors='surrogateescape') as f:
            return f.read()
    except OSError:
        return default


def report_of(case):
    try:
        return json.loads(read(os.path.join(case, 'stdout')))
    except ValueError:
        return None


def path_of(entry, key):
    # A path that is not UTF-8 comes as its bytes too, in base64.
    raw = entry.get(key + 'Bytes')
    if raw:
        return os.fsdecode(base64.b64decode(raw))
    return entry.get(key)


def claims(report):
    if not report:
        return []
    written = [path_of(e, 'written') for e in report.get('files', [])]
    written += [path_of(c, 'written') for c in report.get('copies', [])]
    return [os.path.normpath(w) for w in written if w]


def shown(path):
    """The path as the command line prints it: escapes stand for bytes."""
    text = []
    for c in path:
        code = ord(c)
        if 0xdc80 <= code <= 0xdcff:
            text.append('\\x%02x' % (code - 0xdc00))
        elif c == '\\':
            text.append('\\\\')
        elif c in '\n\r\t':
            text.append({'\n': '\\n', '\r': '\\r', '\t': '\\t'}[c])
        elif code < 0x20 or code == 0x7f:
            text.append('\\x%02x' % code)
        elif 0x80 <= code < 0xa0:
            text.append('\\xc2\\x%02x' % code)
        else:
            text.append(c)
    return ''.join(text)


def mentioned(path, sources, errors):
    forms = {path, json.dumps(path)[1:-1], ''.join(ESCAPES.get(c, c) for c in path), shown(path)}
    return path in sources or any(form in errors for form in forms)


def handled(item, roots, sources, errors, copied):
    if os.path.basename(item) in copied:
        return True
    path = item
    while True:
        if mentioned(path, sources, errors):
            return True
        if path in roots or os.path.dirname(path) == path:
            return False
        path = os.path.dirname(path)


def files_under(folder):
    names = set()
    for _, _, files, _ in os.fwalk(folder):
        names.update(files)
    return names


def chunk_types(path):
    try:
        data = open(path, 'rb').read()
    except OSError:
        return set()
    types, pos = set(), 8
    while pos + 8 <= len(data):
        length = int.from_bytes(data[pos:pos + 4], 'big')
        types.add(data[pos + 4:pos + 8])
        pos += 12 + length
    return types


def notes_for(name, report, case):
    entries = report.get('files', []) if report else []
    if name == 'colour':
        kept = sum(1 for e in entries if e.get('written') and
                   (chunk_types(e['source']) & set(TAGS)) <= chunk_types(e['written']))
        return f'colour tags carried in {kept}/{len(entries)}'
    if name == 'animated':
        anim = [e for e in entries if e['source'].endswith('anim.png')]
        return 'animated: ' + (json.dumps({k: anim[0].get(k) for k in ('kept', 'reason', 'error')}) if anim else 'no entry')
    if name == 'destinside-2':
        again = [e for e in entries if os.sep + '20' in e['source'].split('destinside', 1)[1]]
        return f'earlier output searched again: {len(again)}'
    if name == 'sigterm':
        return 'stopped=%s' % (report.get('stopped') if report else None)
    return ''


def regular_files(folder):
    found = 0
    for _, _, files, fd in os.fwalk(folder):
        # The marker every run folder carries is no result.
        found += sum(1 for name in files
                     if name != '.lumo-png-run' and stat.S_ISREG(os.lstat(name, dir_fd=fd).st_mode))
    return found


def unexpected(case, status, report):
    """What the case's expect file asks for and did not get."""
    try:
        wanted = json.loads(read(os.path.join(case, 'expect')))
    except ValueError:
        return []
    totals = (report or {}).get('totals', {})
    got = {'status': status,
           'done': totals.get('converted', 0) + totals.get('keptSource', 0),
           'failed': totals.get('failed', 0),
           'notAttempted': totals.get('notAttempted', 0),
           'files': len((report or {}).get('files', [])),
           'stopped': (report or {}).get('stopped'),
           'resultFiles': regular_files(os.path.join(case, 'dest'))}
    if not wanted.get('noReport') and report is None:
        return ['no report']
    return [f'{key} {got[key]} (not {value})' for key, value in wanted.items() if key in got and got[key] != value]


def sha256(path):
    digest = hashlib.sha256()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            digest.update(block)
    return digest.hexdigest()


def under(path, folder):
    return path == folder or path.startswith(folder.rstrip('/') + '/')


def wrong_results(case, report, roots, before):
    """Ways in which what was written or said does not match what happened."""
    wrong = []
    entries = (report or {}).get('files', [])
    expected_kept = read(os.path.join(case, 'expected-kept')).strip()
    for e in entries:
        written = e.get('written')
        if not written or not os.path.isfile(written):
            continue
        if os.path.getsize(written) != e.get('bytesAfter'):
            wrong.append(f'{written}: {os.path.getsize(written)} bytes, the report says {e.get("bytesAfter")}')
        measured = before.get(e['source']) or expected_kept
        if e.get('kept') == 'source' and measured and sha256(written) != measured:
            wrong.append(f'{written}: kept copy is not the source that was measured')
    if os.path.exists(os.path.join(case, 'structure')):
        run = (report or {}).get('runFolder') or ''
        for e in entries:
            owners = [r for r in roots if under(e['source'], r)]
            if not e.get('written') or not owners:
                continue
            root = owners[-1].rstrip('/')
            place = os.path.normpath(run + os.path.basename(root) + e['source'][len(root):])
            if os.path.normpath(e['written']) != place:
                wrong.append(f'{e["written"]}: belongs at {place}')
    victim = read(os.path.join(case, 'victim')).strip()
    if victim and sorted(os.listdir(victim)) != ['authorized_keys']:
        wrong.append(f'{victim}: written through a planted link')
    if os.path.exists(os.path.join(case, 'expect-full')) and not (report or {}).get('outOfSpace'):
        wrong.append('a full destination not reported as full')
    converted = read(os.path.join(case, 'expect-converted')).strip()
    totals = (report or {}).get('totals') or {}
    if converted and totals.get('converted', 0) + totals.get('keptSource', 0) != int(converted):
        wrong.append(f'not all {converted} files converted or kept')
    cause = read(os.path.join(case, 'expect-error')).strip()
    errors = read(os.path.join(case, 'stderr'))
    if cause and (cause not in errors or '//' in errors):
        wrong.append(f'the error does not say "{cause}" with a clean path')
    for earlier in read(os.path.join(case, 'earlier-runs')).split('\n'):
        wrong += [f'{e["source"]}: earlier output converted again' for e in entries if earlier and under(e['source'], earlier)]
    return wrong


def privilege_kept(case, report):
    """Written files with set-user-ID, set-group-ID or sticky bits, more
    rights than their source, or (where the sources belong to another user)
    an owner the source did not have."""
    owners = os.path.exists(os.path.join(case, 'privilege'))
    pairs = [(e['source'], e.get('written')) for e in (report or {}).get('files', [])]
    pairs += [(c['source'], c.get('written')) for c in (report or {}).get('copies', [])]
    kept = []
    for source, written in pairs:
        try:
            mode, origin = os.stat(written), os.stat(source)
        except (OSError, TypeError):
            continue
        if mode.st_mode & 0o7000 or mode.st_mode & 0o777 & ~origin.st_mode:
            kept.append(f'{written}: mode {mode.st_mode & 0o7777:o} from {origin.st_mode & 0o7777:o}')
        elif owners and (mode.st_uid, mode.st_gid) != (origin.st_uid, origin.st_gid):
            kept.append(f'{written}: owner {mode.st_uid}:{mode.st_gid} from {origin.st_uid}:{origin.st_gid}')
    return kept


def count(runs):
    before = json.load(open(os.path.join(runs, 'before.json')))
    after = json.load(open(os.path.join(runs, 'after.json')))
    changed = sum(1 for p, s in before.items() if after.get(p) != s)
    totals = {'changed': changed, 'lost': 0, 'hangs': 0, 'silent': 0, 'wrong': 0, 'privilege': 0}
    all_claims = {}
    rows = []
    for name in sorted(os.listdir(runs)):
        case = os.path.join(runs, name)
        if not os.path.isfile(os.path.join(case, 'inputs')):
            continue
        if os.path.exists(os.path.join(case, 'skipped')):
            rows.append((name, '-', '-', '-', '-', '-', '-', read(os.path.join(case, 'skipped')).strip()))
            continue
        status = int(read(os.path.join(case, 'status'), '-1').strip() or -1)
        hang = status in (124, 137)
        report = report_of(case)
        claimed = claims(report)
        present_list = os.path.join(case, 'present')
        if os.path.exists(present_list):
            present = set(os.path.normpath(p) for p in read(present_list).splitlines())
            lost = [c for c in claimed if c not in present]
        else:
            lost = [c for c in claimed if not os.path.isfile(c)]
        dest = read(os.path.join(case, 'shared-dest')).strip() or os.path.join(case, 'dest')
        all_claims.setdefault(dest, []).extend(claimed)
        roots = [r for r in read(os.path.join(case, 'inputs')).split('\n') if r]
        sources = {os.path.normpath(path_of(e, 'source')) for e in (report or {}).get('files', [])}
        errors = read(os.path.join(case, 'stderr'))
        copy_other = os.path.exists(os.path.join(case, 'copy-other'))
        copied = files_under(dest) if copy_other and os.path.isdir(dest) else set()
        items = [p for p in before if any(p == r or p.startswith(r.rstrip('/') + '/') for r in roots)]
        if not copy_other:
            items = [p for p in items if p.lower().endswith('.png')]
        wanted = json.loads(read(os.path.join(case, 'expect'), '{}'))
        if os.path.exists(os.path.join(case, 'interrupted')) or wanted.get('noReport') or wanted.get('status') == 2:
            items = []  # stopped, refused or unreportable by intent
        silent = [p for p in items if not handled(p, roots, sources, errors, copied)]
        wrong = unexpected(case, status, report) + wrong_results(case, report, roots, before)
        privilege = privilege_kept(case, report)
        totals['lost'] += len(lost)
        totals['hangs'] += hang
        totals['silent'] += len(silent)
        totals['wrong'] += len(wrong)
        totals['privilege'] += len(privilege)
        rows.append((name, str(status), 'yes' if hang else 'no', str(len(lost)), str(len(silent)), str(len(wrong)),
                     str(len(privilege)), notes_for(name, report, case)))
        for kind, lines in (('silent-skips', silent), ('wrong-results', wrong), ('privilege-kept', privilege)):
            with open(os.path.join(case, kind), 'w', encoding='utf-8', errors='surrogateescape') as f:
                f.write('\n'.join(lines))
    for dest, paths in all_claims.items():
        totals['lost'] += len(paths) - len(set(paths))
    print(f'{"case":<14} {"exit":>5} {"hang":>5} {"lost":>5} {"silent":>6} {"wrong":>5} {"priv":>5}  notes')
    for row in rows:
        print(f'{row[0]:<14} {row[1]:>5} {row[2]:>5} {row[3]:>5} {row[4]:>6} {row[5]:>5} {row[6]:>5}  {row[7]}')
    print()
    print(f'inputs changed:  {totals["changed"]}')
    print(f'files lost:      {totals["lost"]}')
    print(f'hangs:           {totals["hangs"]}')
    print(f'silent skips:    {totals["silent"]}')
    print(f'wrong results:   {totals["wrong"]}')
    print(f'privilege kept:  {totals["privilege"]}')


if __name__ == '__main__':
    if sys.argv[1] == 'checksums':
        checksums(sys.argv[2], sys.argv[3])
    else:
        count(sys.argv[2])
