"""Writes the inputs of the cases on paths and standard streams: names that
are not UTF-8, a tree as deep as a path may be, the same files named many
ways, and plain batches for an unusable destination, SIGHUP and broken
output. Usage: make-paths-and-streams.py INPUTS_DIR SPECIAL_DIR"""
import importlib.util
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
loader_of = importlib.util.spec_from_file_location('pictures', os.path.join(here, 'make-pictures.py'))
pictures = importlib.util.module_from_spec(loader_of)
loader_of.loader.exec_module(pictures)


def write(path, data):
    pictures.write(os.fsdecode(path), data)


def raw_names(root, special):
    folder = root + b'/rawnames/in-\xff'
    write(folder + b'/caf\xe9.png', pictures.picture(21))
    write(folder + '/été.png'.encode(), pictures.picture(22))
    write(folder + b'/bad-\xfe\\.png', b'not a png')
    write(root + b'/rawnames/named-\xe9.png', pictures.picture(23))
    write(root + b'/rawnames/listed-\xc0\xaf.png', pictures.picture(24))
    with open(special + b'/rawnames.list', 'wb') as out:
        out.write(root + b'/rawnames/listed-\xc0\xaf.png\0')


def deep(root):
    # As deep as the path of the file at the bottom stays below the
    # system's longest path: 2000 levels where the set's folder is short.
    top = root + b'/deep'
    os.makedirs(top)
    levels = min(2000, (4000 - len(top) - len(b'/bottom.png')) // 2)
    fd = os.open(top, os.O_RDONLY)
    for _ in range(levels):
        os.mkdir(b'd', dir_fd=fd)
        nxt = os.open(b'd', os.O_RDONLY, dir_fd=fd)
        os.close(fd)
        fd = nxt
    out = os.open(b'bottom.png', os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
    os.write(out, pictures.picture(25))
    os.close(out)
    os.close(fd)


def duplicates(root, special):
    write(root + b'/dupes/a.png', pictures.picture(26))
    write(root + b'/dupes/sub/b.png', pictures.picture(27))
    write(root + b'/dupes/notes.txt', b'notes\n')
    os.symlink(root + b'/dupes', special + b'/dupes-link')
    with open(special + b'/dupes.list', 'wb') as out:
        out.write(root + b'/dupes/sub/b.png\n' + root + b'/dupes/sub/b.png\n')


def main():
    root, special = os.fsencode(sys.argv[1]), os.fsencode(sys.argv[2])
    raw_names(root, special)
    deep(root)
    duplicates(root, special)
    for n in range(3):
        write(root + b'/nodest/n%d.png' % n, pictures.picture(30 + n))
    # Broken files first: their error lines come before any result.
    for case in (b'streams',):
        write(root + b'/' + case + b'/0-broken.png', b'not a png')
        for n in range(7):
            write(root + b'/' + case + b'/p%d.png' % n, pictures.picture(40 + n, width=300, height=200))


main()
