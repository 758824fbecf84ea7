#pragma once

// Runs the real vxexpress-cli with this test process's settings and data
// folders (the test main points them at a private place).

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace publishtest {

struct CliRun {
  int exit = -1;
  QString out, err;
};

// The vxexpress-cli the tests run.
QString cliPath();

CliRun runCli(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment());

}  // namespace publishtest
