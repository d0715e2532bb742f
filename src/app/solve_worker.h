// The thread that runs one typed problem through a fresh SolvePipeline and reports back.
#pragma once

#include <QString>
#include <QThread>

#include "core/config.h"
#include "models/records.h"

namespace qirvano {

class SolveWorker : public QThread {
    Q_OBJECT

public:
    // The settings are held for the run's sake of completeness; the solve does not read them.
    SolveWorker(QString text, AppSettings settings, QObject* parent = nullptr,
                QString problem_type_hint = {});

    const QString& text() const { return text_; }
    const QString& problem_type_hint() const { return hint_; }
    const AppSettings& settings() const { return settings_; }

signals:
    void state_changed(const QString& state, const QString& message);
    void result_ready(const qirvano::SolvePackage& package);

protected:
    // Runs the solve and reports it. An interruption request (the page's Cancel) cancels the
    // solve: the computation in hand is stopped, the thread ends soon after and reports
    // nothing.
    void run() override;

private:
    QString text_;
    AppSettings settings_;
    QString hint_;
};

}  // namespace qirvano
