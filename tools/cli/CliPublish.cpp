// vxexpress-cli publish: uploads a page to an entry of the server list with
// the same session as the upload dialog, running the event loop until the
// session has finished.
#include "tools/cli/Command.h"

#include "platform/UserProtection.h"

#include "app/Settings.h"
#include "document/PageHTML.h"
#include "document/PageResources.h"
#include "document/StyleList.h"
#include "document/WebPage.h"
#include "platform/SafeFile.h"
#include "publish/ServerList.h"
#include "publish/ServerPasswords.h"
#include "publish/UploadRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <unistd.h>

namespace {

using namespace vx;
using vx::cli::ClearProgressLine;
using vx::cli::DrawProgressLine;
using vx::cli::PrintError;
using vx::cli::ReadPasswordFile;

constexpr char kUsage[] =
    "publish PAGE --server NAME [--password-env VAR | --password-file FILE] [--passphrase-env VAR] "
    "[--trust FINGERPRINT] [--all] [--no-verify] [--prune] [--no-wait] "
    "(--all: send every file, not only the changed ones; --no-verify: do not fetch the page from its web "
    "address afterwards; --prune: delete the files no page uses any more; --no-wait: end at once while another "
    "upload to the server runs, rather than wait for it; --trust: the SHA256:... of an SFTP "
    "server's key as ssh prints it, or the SHA-256 of an FTP server's certificate, to trust though nothing "
    "vouches for it; --passphrase-env: the passphrase of your SSH key file; exit 3: stored, but the page on "
    "the Web is not the one sent)";

int usage() {
  PrintError(QStringLiteral("usage: vxexpress-cli ") + QLatin1String(kUsage));
  return 2;
}

// Returns 1, the status for an upload that failed, as against 2 for arguments, a server name or a
// password source that could not be used.
int fail(const QString &text) {
  PrintError(QStringLiteral("vxexpress-cli publish: ") + text);
  return 1;
}

// A message box's text on one line.
QString oneLine(QString text) {
  // The double break must go first: replaced singly, "a\r\n\r\nb" would come out with two spaces
  // instead of one.
  text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" "));
  text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  return text;
}

// The page's HTML file as the view step last wrote it; when there is none,
// the page's own HTML with its style, written there first as the view step
// would. Empty (after a message) when it cannot be had.
QString pageHtmlFile(const QString &document) {
  TStyleList styles;
  styles.LoadStyles(StylesFileName());
  TWebPage page;
  page.Styles = &styles;
  switch (page.OpenDocument(document)) {
    case TPageReadResult::NotFound:
      PrintError(QStringLiteral("vxexpress-cli publish: cannot open: ") + document);
      return {};
    case TPageReadResult::BadHeader:
    case TPageReadResult::BadVersion:
      PrintError(QStringLiteral("vxexpress-cli publish: not a Vornix Express file: ") + document);
      return {};
    default: break;
  }
  // The document is opened even when its HTML file exists, because the file's name is worked out
  // from the page. An existing file is returned untouched, so edits made in it by hand are what
  // gets sent.
  const QString html = PageHTMLFileName(page);
  if (QFileInfo(html).isFile()) return html;
  // The result of mkpath is not looked at; if the folder cannot be made, the write that follows
  // fails and reports it.
  QDir().mkpath(HTMLFolder());
  if (!WriteFileAtomically(html, AddBodyDef(BuildPageHTML(page, QString()), &styles, page.StyleIndex))) {
    PrintError(QStringLiteral("vxexpress-cli publish: cannot write ") + html);
    return {};
  }
  return html;
}

int runPublish(const QStringList &args) {
  // Passwords come in through the environment, a file or the store.
  vx::UserProtection::KeepSecretsOutOfCoreDumps();
  QString page, server, passwordEnv, passwordFile, passphraseEnv, trust;
  bool all = false, verify = true, prune = false, noWait = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &a = args.at(i);
    if (a == QLatin1String("--all") || a == QLatin1String("--no-verify") || a == QLatin1String("--prune") ||
        a == QLatin1String("--no-wait")) {
      bool &flag = a == QLatin1String("--all")     ? all
                   : a == QLatin1String("--prune") ? prune
                   : a == QLatin1String("--no-wait") ? noWait
                                                     : verify;
      flag = a != QLatin1String("--no-verify");
      continue;
    }
    if (a == QLatin1String("--password")) {
      PrintError(QStringLiteral("vxexpress-cli publish: a password is never taken from the command line; "
                                "use --password-env VAR or --password-file FILE"));
      return 2;
    }
    if (a == QLatin1String("--server") || a == QLatin1String("--password-env") ||
        a == QLatin1String("--password-file") || a == QLatin1String("--passphrase-env") ||
        a == QLatin1String("--trust")) {
      if (i + 1 >= args.size()) return usage();
      QString &target = a == QLatin1String("--server")           ? server
                        : a == QLatin1String("--password-env")   ? passwordEnv
                        : a == QLatin1String("--password-file")  ? passwordFile
                        : a == QLatin1String("--passphrase-env") ? passphraseEnv
                                                                 : trust;
      if (!target.isEmpty()) return usage();
      target = args.at(++i);
      if (target.isEmpty()) return usage();
      continue;
    }
    if (a.startsWith(QLatin1String("--")) || !page.isEmpty()) return usage();
    page = a;
  }
  if (page.isEmpty() || server.isEmpty() || (!passwordEnv.isEmpty() && !passwordFile.isEmpty())) return usage();

  TServerList list;
  list.LoadServerList();
  const auto it = std::find_if(list.ServerList.cbegin(), list.ServerList.cend(), [&](const tWWWServerType &e) {
    return !e.Name.isEmpty() && e.Name.compare(server, Qt::CaseInsensitive) == 0;
  });
  if (it == list.ServerList.cend()) {
    PrintError(QStringLiteral("vxexpress-cli publish: there is no server entry named ") + server +
               QStringLiteral(" (vxexpress-cli servers lists them)"));
    return 2;
  }

  TUploadRun run;
  run.ServerEntry = *it;
  if (!trust.isEmpty()) {
    // An SSH key's fingerprint as ssh prints it for SFTP; a certificate's
    // SHA-256 (for this run only) for FTP over TLS.
    if (IsSftpEntry(*it)) {
      if (!SshPublicKey::IsFingerprint(trust.trimmed())) return usage();
      run.TrustedHostKey = trust.trimmed();
    } else {
      run.ServerEntry.TrustedCertificate = NormalizeFingerprint(trust);
      if (run.ServerEntry.TrustedCertificate.isEmpty()) return usage();
    }
  }
  if (!passphraseEnv.isEmpty()) {
    if (!qEnvironmentVariableIsSet(passphraseEnv.toLocal8Bit().constData())) {
      PrintError(QStringLiteral("vxexpress-cli publish: the environment variable ") + passphraseEnv +
                 QStringLiteral(" is not set"));
      return 2;
    }
    // Given once: a wrong one does not come right by asking again.
    QObject::connect(&run, &TUploadRun::passphraseQuestion, &run, [&run, passphraseEnv](const QString &, bool again) {
      run.AnswerPassphrase(again ? std::nullopt
                                 : std::optional<QString>(qEnvironmentVariable(passphraseEnv.toLocal8Bit().constData())));
    });
  }
  run.SendAll = all;
  run.Verify = verify;
  run.Prune = prune;
  run.WaitForOtherUpload = !noWait;
  QObject::connect(&run, &TUploadRun::waiting, &run, [&run] {
    PrintError(QStringLiteral("vxexpress-cli publish: waiting for another upload to ") + run.ServerEntry.Name +
               QStringLiteral(" to end (--no-wait ends at once instead)"));
  });
  if (!passwordEnv.isEmpty()) {
    if (!qEnvironmentVariableIsSet(passwordEnv.toLocal8Bit().constData())) {
      PrintError(QStringLiteral("vxexpress-cli publish: the environment variable ") + passwordEnv +
                 QStringLiteral(" is not set"));
      return 2;
    }
    run.ServerEntry.Password = qEnvironmentVariable(passwordEnv.toLocal8Bit().constData());
  } else if (!passwordFile.isEmpty()) {
    const std::optional<QString> password = ReadPasswordFile(passwordFile, QStringLiteral("vxexpress-cli publish"));
    if (!password) return 2;
    run.ServerEntry.Password = *password;
  }

  // The entry's own password: from the keyring when it keeps it there, and
  // into it when the settings file holds it and a keyring runs. One the file
  // holds is to hand now: the upload goes while the keyring is asked (its
  // helper takes a while to start), and only the move waits for it.
  const bool storedHere = passwordEnv.isEmpty() && passwordFile.isEmpty();
  const bool movedMeanwhile = storedHere && !run.ServerEntry.Password.isEmpty();
  if (storedHere && !movedMeanwhile) {
    const TEntryPassword ready = vx::cli::Await<TEntryPassword>(
        [&](QObject *context, std::function<void(const TEntryPassword &)> answer) {
          ReadyEntryPassword(run.ServerEntry, context, answer);
        });
    run.ServerEntry.Password = ready.Password;
    run.ServerEntry.KeyringItem = ready.KeyringItem;
    if (!ready.Notice.isEmpty()) PrintError(QStringLiteral("vxexpress-cli publish: ") + ready.Notice);
    if (!ready.Problem.isEmpty()) {
      // Never sent empty in its place. Over SFTP the user's keys may do.
      if (!IsSftpEntry(run.ServerEntry)) {
        fail(ready.Problem);
        PrintError(QStringLiteral("  give it with --password-env VAR or --password-file FILE"));
        return 1;
      }
      PrintError(QStringLiteral("vxexpress-cli publish: ") + ready.Problem);
    }
  }

  run.PageFile = pageHtmlFile(page);
  if (run.PageFile.isEmpty()) return 1;
  run.Resources = GatherResourcesFromFile(run.PageFile);

  QString lastMessage;
  QObject::connect(&run, &TUploadRun::message, &run, [&](const QString &text) { lastMessage = oneLine(text); });
  // On a terminal, how far the upload is, on one line of the error stream
  // redrawn at most five times a second and cleared before each file's line.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  bool progressShown = false;
  QElapsedTimer sinceDrawn;
  const auto clearProgress = [&] {
    if (!progressShown) return;
    ClearProgressLine();
    progressShown = false;
  };
  if (terminal)
    QObject::connect(&run, &TUploadRun::progress, &run, [&](qint64 done, qint64 total) {
      if (progressShown && sinceDrawn.isValid() && sinceDrawn.elapsed() < 200) return;
      sinceDrawn.start();
      const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
      DrawProgressLine(QStringLiteral("sending: %1%").arg(std::clamp(percent, 0, 100)));
      progressShown = true;
    });
  // File names come from the page and reasons from the server: every line
  // is shown escaped.
  auto print = [&](const QString &line) {
    clearProgress();
    vx::cli::PrintLine(line);
  };
  QObject::connect(&run, &TUploadRun::fileDone, &run, [&](const TUploadItem &item, const QString &why) {
    if (!why.isEmpty())
      print((item.OutsideFolder ? QStringLiteral("not sent ") : QStringLiteral("failed ")) +
            (item.Reference.isEmpty() ? item.RemoteName : QString::fromUtf8(item.Reference)) + QStringLiteral(": ") +
            why);
    else
      print((item.Change == TChange::Unchanged && !all ? QStringLiteral("unchanged ") : QStringLiteral("sent ")) +
            item.RemoteName);
  });
  QObject::connect(&run, &TUploadRun::fileDeleted, &run, [&](const QString &name, const QString &why) {
    print(why.isEmpty() ? QStringLiteral("deleted ") + name : QStringLiteral("not deleted ") + name + ": " + why);
  });
  bool ok = false, sent = false, moved = !movedMeanwhile;
  const auto quitWhenDone = [&] {
    if (sent && moved) QCoreApplication::quit();
  };
  QObject::connect(&run, &TUploadRun::finished, &run, [&](bool done) {
    ok = done;
    sent = true;
    quitWhenDone();
  });
  if (movedMeanwhile)
    ReadyEntryPassword(run.ServerEntry, &run, [&](const TEntryPassword &ready) {
      if (!ready.Notice.isEmpty()) {
        clearProgress();
        PrintError(QStringLiteral("vxexpress-cli publish: ") + ready.Notice);
      }
      moved = true;
      quitWhenDone();
    });
  // SIGINT and SIGTERM are Cancel: the site stays as it was (or, once the
  // new files are being put in place, as it will be), nothing temporary is
  // left behind, and the journal says what the server holds.
  const vx::cli::SignalWatch stop([&run] { run.Cancel(); });
  run.Start();
  QCoreApplication::exec();
  clearProgress();
  run.Close();
  if (const int sig = vx::cli::SignalWatch::caught(); sig != 0 && run.Cancelled()) {
    PrintError(QStringLiteral("vxexpress-cli publish: stopped by %1; the site on the server is as it was")
                   .arg(QLatin1String(sig == SIGINT ? "SIGINT" : "SIGTERM")));
    return 128 + sig;
  }
  if (!ok) {
    const int status = fail(lastMessage.isEmpty() ? QStringLiteral("the upload did not finish") : lastMessage);
    if (run.ServerEntry.Password.isEmpty() && !run.ServerEntry.UnopenedPassword.isEmpty())
      PrintError(QStringLiteral("  give it with --password-env VAR or --password-file FILE"));
    if (IsSftpEntry(run.ServerEntry) && run.sftp().LastError() == SshError::HostKeyUnknown)
      PrintError(QStringLiteral("  if this is your server's key, trust it with --trust ") +
                 run.sftp().Session().HostKey().fingerprint());
    return status;
  }
  print(QStringLiteral("summary: %1 sent, %2 unchanged").arg(run.FilesSent()).arg(run.FilesUnchanged()));
  for (const QString &name : run.StaleFiles()) print(QStringLiteral("stale ") + name);
  const TLiveCheckResult &check = run.LiveCheck();
  if (check.Result == TLiveCheckResult::Outcome::NotChecked) return 0;
  print(QStringLiteral("live check: ") + check.Text);
  return check.Live() ? 0 : 3;
}

const vx::cli::CliCommand publish{"publish", kUsage, runPublish};

}  // namespace
