#pragma once

#include <QString>

#include <functional>

// What follows the end of a batch, stopped or complete: the run folder is
// shown in the file manager and the bell rings, each when its setting is on.
class AfterConversionActions
{
public:
    using Action = std::function<void(const QString &path)>;

    AfterConversionActions();

    // The desktop services used; replaceable so their use can be observed.
    void setRevealFolder(Action reveal);
    void setPlaySound(Action play);

    void run(const QString &runFolder) const;

private:
    Action m_revealFolder;
    Action m_playSound;
};
