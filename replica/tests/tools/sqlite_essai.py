#!/usr/bin/env python3
"""Runs an SQL script (code page 1252 on stdin) in an in-memory SQLite
database with foreign keys enforced, then prints what the database holds,
tables in name order:

  TABLE <name>
  COL <name>|<declared type>|<not null 0/1>|<primary key position>
  INDEX <name>|<unique 0/1>|<column>,<column>...
  FK <column>-><table>.<column>
  ROW <ascii() of each value, joined by "|">

A statement that fails ends the run with its error on stderr (status 1).
"""
import sqlite3
import sys


def main():
    script = sys.stdin.buffer.read().decode("cp1252")
    db = sqlite3.connect(":memory:")
    db.execute("PRAGMA foreign_keys = ON")
    try:
        db.executescript(script)
    except sqlite3.Error as e:
        sys.stderr.write("ERREUR %s\n" % e)
        sys.exit(1)
    tables = [r[0] for r in db.execute(
        "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")]
    for t in tables:
        print("TABLE %s" % t)
        for cid, nom, type_, notnull, dflt, pk in db.execute('PRAGMA table_info("%s")' % t):
            print("COL %s|%s|%d|%d" % (nom, type_, notnull, pk))
        for _, nom, unique, origine, _partiel in db.execute('PRAGMA index_list("%s")' % t):
            if origine != "c":
                continue
            colonnes = [r[2] for r in db.execute('PRAGMA index_info("%s")' % nom)]
            print("INDEX %s|%d|%s" % (nom, unique, ",".join(colonnes)))
        for row in db.execute('PRAGMA foreign_key_list("%s")' % t):
            print("FK %s->%s.%s" % (row[3], row[2], row[4]))
        for ligne in db.execute('SELECT * FROM "%s" ORDER BY rowid' % t):
            print("ROW " + "|".join(ascii(v) for v in ligne))


if __name__ == "__main__":
    main()
