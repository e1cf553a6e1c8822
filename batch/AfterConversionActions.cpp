/*
 * Runs the two end-of-batch actions, showing the run folder and ringing the bell, through stored
 * functions that the setters can swap.
 */
#include "AfterConversionActions.h"

#include "App.h"
#include "AudioPlayer.h"
#include "ConversionSettings.h"
#include "RevealInFileManager.h"

AfterConversionActions::AfterConversionActions()
    : m_revealFolder([](const QString &path) { QMWidgets::revealInFileManager(path); })
    , m_playSound([](const QString &path) { RAVedavUvudo::AudioPlayer::instance()->play(path, false); })
{
}

// With an empty function, run() would throw std::bad_function_call on reaching it.
void AfterConversionActions::setRevealFolder(Action reveal)
{
    m_revealFolder = std::move(reveal);
}

void AfterConversionActions::setPlaySound(Action play)
{
    m_playSound = std::move(play);
}

void AfterConversionActions::run(const QString &runFolder) const
{
    // Results beside or over their sources have no run folder to show.
    if (ConversionSettings::openFolderAfter() && !runFolder.isEmpty())
        m_revealFolder(runFolder);
    // No separator is added here, so resourcesDirectory() must end with one.
    if (ConversionSettings::playSoundAfter())
        m_playSound(QMWidgets::App::instance()->resourcesDirectory() + QStringLiteral("bell.wav"));
}
