#pragma once

// A session bus of the test's own, and on it, when asked, a real GNOME
// Keyring with a login keyring unlocked from the test: this process and the
// programs it starts reach it as their session's (DBUS_SESSION_BUS_ADDRESS
// is set), and nothing of the user's. The bus starts no service by itself,
// so without the keyring it is a desktop where none runs.
//
// The program's keyring code and its bus connections last for the process,
// so a process gets one such keyring: ctest runs every test in a process of
// its own; run by hand, run the keyring tests one at a time.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace publishtest {

class PrivateKeyring final {
 public:
  enum class Mode { NoKeyring, Unlocked };
  explicit PrivateKeyring(Mode mode);
  ~PrivateKeyring();
  PrivateKeyring(const PrivateKeyring &) = delete;
  PrivateKeyring &operator=(const PrivateKeyring &) = delete;

  // Empty when it is up; else what went wrong.
  const QString &why() const { return m_why; }

  // Locks the login keyring, and puts the desktop's prompter in place as a
  // user who refuses every unlock; false (with why()) when it could not.
  bool lockRefusingUnlock();
  // What the desktop asked the user since ("prompt password: ...").
  QStringList prompts();

  // What the keyring holds for the program: the names, and the secret kept
  // under one (as secret-tool, another of its clients, finds them).
  QStringList names() const;
  QString secret(const QString &name) const;

 private:
  bool fail(const QString &why);
  bool waitForKeyring();

  QProcess m_bus;
  QProcess m_keyring;
  QProcess m_prompter;
  QString m_address;
  QString m_why;
};

}  // namespace publishtest
