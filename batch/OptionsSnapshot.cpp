/*
 * Copies the settings into a mutex-guarded block on each change signal, and provider() returns
 * closures that copy them out again.
 */
#include "OptionsSnapshot.h"

#include "App.h"
#include "ConversionSettings.h"

OptionsSnapshot::OptionsSnapshot(QObject *parent)
    : QObject(parent)
    , m_shared(std::make_shared<Shared>())
{
    // Filled before any provider can be asked for.
    slotRefresh();
    connect(QMWidgets::App::instance(), &QMWidgets::App::valueChanged, this, &OptionsSnapshot::slotRefresh);
}

std::function<ConversionOptions()> OptionsSnapshot::provider() const
{
    // Captures the shared block, not this object, so the closure can outlive it.
    return [shared = m_shared] {
        QMutexLocker lock(&shared->mutex);
        return shared->options;
    };
}

void OptionsSnapshot::slotRefresh()
{
    // Read before locking, so readers wait only for the assignment.
    const ConversionOptions options = ConversionSettings::options();
    QMutexLocker lock(&m_shared->mutex);
    m_shared->options = options;
}
