// Reading folder listings as servers send them: MLSD's facts, "ls" lines of
// several servers and Windows' own form, names with spaces, links, dates
// without a year or far off, and names that could act as more than a name.
#include "ftp/FtpListing.h"

#include <gtest/gtest.h>

#include <string>

using namespace vx;
using Kind = TRemoteEntry::Kind;
using namespace std::string_literals;

namespace {

struct Expected {
  const char *name;
  Kind type;
  qint64 size;
  const char *modified;  // "yyyy-MM-dd HH:mm", or empty for none
  const char *target;
};

void expectEntries(const TRemoteListing &got, std::initializer_list<Expected> want, int refused,
                   const char *what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(got.Refused, refused);
  ASSERT_EQ(got.Entries.size(), static_cast<qsizetype>(want.size()));
  qsizetype i = 0;
  for (const Expected &w : want) {
    const TRemoteEntry &e = got.Entries[i++];
    EXPECT_EQ(e.Name.toStdString(), w.name);
    EXPECT_EQ(e.Type, w.type) << w.name;
    EXPECT_EQ(e.Size, w.size) << w.name;
    EXPECT_EQ(e.Modified.isValid() ? e.Modified.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString() : "",
              w.modified)
        << w.name;
    EXPECT_EQ(e.LinkTarget.toStdString(), w.target) << w.name;
  }
}

}  // namespace

// MLSD: the folder and its parent are no entries; fact names in any case;
// the name is all after the first space, spaces and all.
TEST(FtpListing, MachineListing) {
  expectEntries(ParseMlsd("type=cdir;modify=20240104113600; /home/tester\r\n"
                          "type=pdir;modify=20240104113600; ..\r\n"
                          "type=dir;modify=20240104113600;perm=flcdmpe; public html\r\n"
                          "Type=File;Size=1234;Modify=20231231235959.123; index.html\r\n"
                          "type=OS.unix=slink:/srv/www;modify=20240104113600; www\r\n"
                          "type=file;size=5;  two spaces\r\n"
                          "type=OS.unix=blockdev; sda\r\n"
                          "type=file;modify=20241301000000; odd date\r\n"),
                {{"public html", Kind::Folder, -1, "2024-01-04 11:36", ""},
                 {"index.html", Kind::File, 1234, "2023-12-31 23:59", ""},
                 {"www", Kind::Link, -1, "2024-01-04 11:36", "/srv/www"},
                 {" two spaces", Kind::File, 5, "", ""},
                 {"sda", Kind::Other, -1, "", ""},
                 {"odd date", Kind::File, -1, "", ""}},
                0, "entries");
  // A name holding a line end, a NUL, a slash or bytes that are no UTF-8,
  // and lines that are no entry: left out, and counted.
  expectEntries(ParseMlsd(QByteArray::fromStdString("type=file; a\rb\r\n"
                                     "type=file; evil\ntype=dir; fake\r\n"
                                     "type=file; nul\0here\r\n"
                                     "type=dir; ../../etc\r\n"
                                     "type=file; caf\xe9\r\n"
                                     "no-facts-no-space\r\n"
                                     "type; broken fact\r\n"
                                     "type=file; good\r\n"s)),
                {{"good", Kind::File, -1, "", ""}}, 7, "refused");
  // A name whose line end the server sent as one of its own (ProFTPD sends
  // CR LF for it) leaves a line that is no entry: the entry before it goes
  // too, with or without CR LF.
  expectEntries(ParseMlsd("type=dir; bad\r\nname\r\ntype=file; ok\r\n"), {{"ok", Kind::File, -1, "", ""}}, 2,
                "cut");
  expectEntries(ParseMlsd("type=dir; bad\nname\ntype=file; ok\n"), {{"ok", Kind::File, -1, "", ""}}, 2,
                "cut without CR LF");
}

// LIST as vsftpd, ProFTPD, pyftpdlib and Windows servers print it.
TEST(FtpListing, LsLines) {
  const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
  expectEntries(ParseList("total 24\r\n"
                          "drwxr-xr-x    2 1000     1000         4096 Jan 04 11:36 public_html\r\n"
                          "-rw-r--r--    1 ftp      ftp          1234 Dec 31  2023 old file.txt\r\n"
                          "-rw-r--r--    1 a b 5 Feb  9 10:00  leading space\r\n"
                          "lrwxrwxrwx    1 0        0              11 Jan 04 11:36 www -> public_html\r\n"
                          "drwxr-xr-x 2 owner 4096 Mar 3 2020 no group\r\n"
                          "drwxr-xr-x+ 2 Jan Feb 4096 Mar 3 2020 owner named Jan\r\n"
                          "drwxr-xr-x 2 u g 4096 2024-01-04 11:36 iso dir\r\n"
                          "-rw-r--r-- 1 u g 7 Feb 29 08:00 leap\r\n"
                          "-rw-r--r-- 1 u g 7 Dec 31 23:59 last year\r\n"
                          "drwxr-xr-x 2 u g 4096 Jan 04 11:36 .\r\n"
                          "drwxr-xr-x 2 u g 4096 Jan 04 11:36 ..\r\n"
                          "crw-rw-rw- 1 root root 0 Jan 04 11:36 null\r\n",
                          now),
                {{"public_html", Kind::Folder, 4096, "2025-01-04 11:36", ""},
                 {"old file.txt", Kind::File, 1234, "2023-12-31 00:00", ""},
                 {" leading space", Kind::File, 5, "2025-02-09 10:00", ""},
                 {"www", Kind::Link, 11, "2025-01-04 11:36", "public_html"},
                 {"no group", Kind::Folder, 4096, "2020-03-03 00:00", ""},
                 {"owner named Jan", Kind::Folder, 4096, "2020-03-03 00:00", ""},
                 {"iso dir", Kind::Folder, 4096, "2024-01-04 11:36", ""},
                 {"leap", Kind::File, 7, "2024-02-29 08:00", ""},
                 {"last year", Kind::File, 7, "2024-12-31 23:59", ""},
                 {"null", Kind::Other, 0, "2025-01-04 11:36", ""}},
                0, "unix");
  expectEntries(ParseList("01-04-24  11:36AM       <DIR>          public_html\r\n"
                          "01-04-24  02:05PM                 1234 a file.txt\r\n"
                          "12-31-1999  12:00AM              1 y2k\r\n"),
                {{"public_html", Kind::Folder, -1, "2024-01-04 11:36", ""},
                 {"a file.txt", Kind::File, 1234, "2024-01-04 14:05", ""},
                 {"y2k", Kind::File, 1, "1999-12-31 00:00", ""}},
                0, "windows");
  // Not one CR LF: lines end at LF.
  expectEntries(ParseList("-rw-r--r-- 1 u g 1 Jan 04 11:36 a\n-rw-r--r-- 1 u g 2 Jan 04 11:36 b\n", now),
                {{"a", Kind::File, 1, "2025-01-04 11:36", ""}, {"b", Kind::File, 2, "2025-01-04 11:36", ""}}, 0,
                "lf");
}

// A name made to pass for a line of its own ("evil" LF "drwx... fake")
// stays one refused line, as do names with CR, NUL or a slash, lines that
// are no entry, and an entry without a name.
TEST(FtpListing, LsLinesThatCouldDeceive) {
  const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
  expectEntries(ParseList(QByteArray::fromStdString("-rw-r--r-- 1 u g 5 Jan 04 11:36 evil\ndrwxr-xr-x 2 u g 0 Jan 04 11:36 fake\r\n"
                                     "-rw-r--r-- 1 u g 5 Jan 04 11:36 a\rb\r\n"
                                     "-rw-r--r-- 1 u g 5 Jan 04 11:36 nul\0here\r\n"
                                     "lrwxrwxrwx 1 u g 5 Jan 04 11:36 up/../x -> y\r\n"
                                     "-rw-r--r-- 1 u g 5 Jan 04 11:36\r\n"
                                     "hello world\r\n"
                                     "-rw-r--r-- 1 u g 5 Foo 04 11:36 bad month\r\n"
                                     "-rw-r--r-- 1 u g 5 Feb 30 2024 bad day\r\n"
                                     "-rw-r--r-- 1 u g 5 Jan 04 11:36 fine\r\n"s),
                          now),
                {{"fine", Kind::File, 5, "2025-01-04 11:36", ""}}, 8, "deceiving");
  expectEntries(ParseList("drwxr-xr-x 2 u g 0 Jan 04 11:36 bad\nname\n-rw-r--r-- 1 u g 5 Jan 04 11:36 ok\n", now),
                {{"ok", Kind::File, 5, "2025-01-04 11:36", ""}}, 2, "cut without CR LF");
}

// Folders for the chooser: folders and links, by name as a person reads.
TEST(FtpListing, FoldersInReadingOrder) {
  const TRemoteListing l = ParseMlsd(
      "type=dir; www\r\ntype=file; index.html\r\ntype=OS.unix=slink:x; Htdocs\r\ntype=dir; public_html\r\n"
      "type=dir; Www\r\n");
  QStringList names;
  for (const TRemoteEntry &e : FoldersOf(l.Entries)) names << e.Name;
  EXPECT_EQ(names, (QStringList{"Htdocs", "public_html", "Www", "www"}));
}
