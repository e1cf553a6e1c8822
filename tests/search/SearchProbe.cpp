// Searches the given items with the search alone and prints what it found,
// one "kind<TAB>path[<TAB>message]" line each: lets a test search as
// another user, and shows that the search needs no window.
#include "MediaSearch.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QList<QUrl> urls;
    for (const QString &path : app.arguments().mid(1))
        urls << QUrl::fromLocalFile(path);
    RAVedavUvudo::MediaSearch search;
    search.search(urls);
    QTextStream out(stdout);
    for (const QString &path : search.imageFiles())
        out << "image\t" << path << '\n';
    for (const QString &path : search.emptyFolders())
        out << "empty\t" << path << '\n';
    for (const RAVedavUvudo::MediaSearch::Error &error : search.errors())
        out << "error\t" << error.path << '\t' << error.message << '\n';
    return 0;
}
