// The engine's file commands: RNFR and RNTO, DELE, SIZE, FEAT, downloads and
// several commands sent at once. Each is one
// operation that ends in OnCommandDone; a refusal by the server is no error
// (infRefused, Success() false), as for CWD and MKD, so a caller can tell
// "the server said no" from "the connection failed".
#include "ftp/StarFtp.h"

namespace vx {

bool TStarFtp::startFileCommand(const QString &name, const QString &alsoChecked) {
  if (!m_ftpConnected) {
    refuseNotConnected();
    return false;
  }
  if (!beginOperation()) return false;
  m_success = true;
  m_operation = Operation::FileCommand;
  m_operationArgument = name;
  m_errorCode = errNone;
  m_busy = true;
  if (!safeArgument(name) || !safeArgument(alsoChecked)) {
    endFileCommand(false);
    return false;
  }
  return true;
}

void TStarFtp::endFileCommand(bool ok) {
  if (!ok) {
    info(infRefused);
    m_success = false;
  }
  setState(State::Idle);
  complete();
}

void TStarFtp::Rename(const QString &from, const QString &to) {
  if (!startFileCommand(from, to)) return;
  m_renameTo = to;
  sendCommand("RNFR " + from.toUtf8());
  setState(State::Rnfr);
}

void TStarFtp::Delete(const QString &name) {
  if (!startFileCommand(name)) return;
  sendCommand("DELE " + name.toUtf8());
  setState(State::Dele);
}

void TStarFtp::RequestSize(const QString &name) {
  m_fileSize = -1;
  if (!startFileCommand(name)) return;
  if (m_typeSet == BinaryTransfer) {
    sendCommand("SIZE " + name.toUtf8());
    setState(State::Size);
  } else {
    sendCommand("TYPE I");
    setState(State::SizeType);
  }
}

void TStarFtp::Retrieve(Retrieval what, const QString &name, qint64 limit) {
  if (!startFileCommand(name)) return;
  m_transfer = Transfer{};
  m_transfer.receiving = true;
  m_received.clear();
  m_receiveLimit = limit;
  const QByteArray verb = what == Retrieval::File      ? "RETR"
                          : what == Retrieval::Names   ? "NLST"
                          : what == Retrieval::Listing ? "LIST"
                                                       : "MLSD";
  m_retrieveCommand = name.isEmpty() ? verb : verb + ' ' + name.toUtf8();
  // A file comes as it is stored; listings come in whatever type is set.
  if (what == Retrieval::File && m_typeSet != BinaryTransfer) {
    sendCommand("TYPE I");
    setState(State::RetrieveType);
    return;
  }
  openDataConnection();
}

void TStarFtp::SendCommands(const QList<QByteArray> &commands, const QString &what) {
  if (!startFileCommand(what)) return;
  m_pipelineReplies.clear();
  m_pipelineCommands = commands;
  for (const QByteArray &c : commands)
    if (c.contains('\r') || c.contains('\n') || c.contains('\0') || c.isEmpty()) {
      endFileCommand(false);
      return;
    }
  if (commands.isEmpty()) {
    endFileCommand(true);
    return;
  }
  // One write for all of them: the server reads them one after the other.
  QByteArray batch;
  for (const QByteArray &c : commands) {
    info(infCommandSent, QString::fromUtf8(c + "\r\n"));
    batch += c + "\r\n";
  }
  touch();
  ensureIdleTimer();
  sendRaw(batch, false);
  setState(State::Pipeline);
}

void TStarFtp::RequestFeatures() {
  m_features.clear();
  if (!startFileCommand(QString())) return;
  sendCommand("FEAT");
  setState(State::Feat);
}

void TStarFtp::fileCommandReply(const QByteArray &reply) {
  const char c = reply.at(0);
  switch (m_state) {
    case State::Rnfr:
      // 350: the server waits for the new name.
      if (c != '3') {
        endFileCommand(false);
        return;
      }
      sendCommand("RNTO " + m_renameTo.toUtf8());
      setState(State::Rnto);
      return;
    case State::SizeType:
      if (c != '2') {
        m_typeSet.reset();
        endFileCommand(false);
        return;
      }
      m_typeSet = BinaryTransfer;
      sendCommand("SIZE " + m_operationArgument.toUtf8());
      setState(State::Size);
      return;
    case State::Size: {
      if (c != '2') {
        endFileCommand(false);
        return;
      }
      // "213 1234": the number and nothing else.
      const QByteArray number = reply.mid(4).trimmed();
      bool ok = !number.isEmpty() && number.size() <= 18;
      for (char d : number) ok = ok && d >= '0' && d <= '9';
      if (!ok) {
        errorEvent(errProtocolError);
        setState(State::Idle);
        complete();
        return;
      }
      m_fileSize = number.toLongLong();
      endFileCommand(true);
      return;
    }
    case State::Feat:
      // "211-Features:", one feature a line, each after a space, "211 End";
      // a server that has none may answer on one line. One that does not
      // know FEAT refuses it.
      if (c != '2') {
        endFileCommand(false);
        return;
      }
      for (const QByteArray &line : m_replyLines) {
        if (!line.startsWith(' ')) continue;
        const QByteArray feature = line.trimmed();
        if (feature.isEmpty()) continue;
        const qsizetype space = feature.indexOf(' ');
        m_features.append(space < 0 ? QString::fromUtf8(feature).toUpper()
                                    : QString::fromUtf8(feature.left(space)).toUpper() + QLatin1Char(' ') +
                                          QString::fromUtf8(feature.mid(space + 1)));
      }
      endFileCommand(true);
      return;
    case State::Pipeline: {
      const QByteArray &command = m_pipelineCommands.at(m_pipelineReplies.size());
      // A TYPE among them changes the type in force, as its own would.
      if (command.startsWith("TYPE ")) {
        if (c == '2')
          m_typeSet = command == "TYPE A" ? AsciiTransfer : BinaryTransfer;
        else
          m_typeSet.reset();
      }
      m_pipelineReplies.append(reply);
      if (m_pipelineReplies.size() == m_pipelineCommands.size()) endFileCommand(true);
      return;
    }
    case State::Rnto:
    case State::Dele:
    default: endFileCommand(c == '2'); return;
  }
}

QString TStarFtp::fileCommandWait() const {
  switch (m_state) {
    case State::Rnfr:
    case State::Rnto: return QStringLiteral("while renaming ") + m_operationArgument;
    case State::Dele: return QStringLiteral("while deleting ") + m_operationArgument;
    case State::SizeType:
    case State::Size: return QStringLiteral("while telling the size of ") + m_operationArgument;
    case State::RetrieveType: return QStringLiteral("while preparing to send ") + m_operationArgument;
    case State::Pipeline: return m_operationArgument;
    default: return QStringLiteral("while listing its features");
  }
}

}  // namespace vx
