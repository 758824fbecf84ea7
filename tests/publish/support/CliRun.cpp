/*
 * Runs the command-line program to its end as a child process and returns its exit code and
 * decoded output, with a failed run recorded as a test failure.
 */
#include "tests/publish/support/CliRun.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace publishtest {

QString cliPath() {
  // An unset or empty VX_BIN_DIR selects the path compiled in.
  const QString dir = qEnvironmentVariable("VX_BIN_DIR");
  return dir.isEmpty() ? QStringLiteral(VX_CLI_PATH) : dir + QStringLiteral("/vxexpress-cli");
}

CliRun runCli(const QStringList &args, const QProcessEnvironment &env) {
  const QString bin = cliPath();
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(bin, args);
  CliRun r;
  // Also false when the program could not start; the caller then gets exit -1 and empty output.
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    ADD_FAILURE() << "vxexpress-cli did not finish: " << p.errorString().toStdString();
    return r;
  }
  // A crash leaves no meaningful exit code, so it becomes -1.
  r.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

}  // namespace publishtest
