#pragma once

#include <QStringList>

// Collects what Qt's and libpng's decoders say on this thread while it lives,
// so their messages end up in the file's error text instead of on the
// terminal. Other threads' messages pass on to the previous handler.
class DecoderMessages
{
public:
    DecoderMessages();
    ~DecoderMessages();
    DecoderMessages(const DecoderMessages &) = delete;
    DecoderMessages &operator=(const DecoderMessages &) = delete;

    // Adds a message learnt otherwise; an empty one is left out.
    void add(const QString &message);

    // " (first; second)" or empty when nothing was said.
    QString summary() const;

private:
    QStringList m_lstMessages;
    QStringList *m_pPrevious;
};
