#!/usr/bin/env python3
"""Writes a Pascal source of LINES lines (CRLF) with comments, strings, directives and numbers.

usage: gen_source.py FILE LINES
"""
import sys

BLOCK = [
    "{ Computes the checksum of a buffer. }",
    "function Checksum(const Buffer: array of Byte; Seed: LongWord): LongWord;",
    "var",
    "  I: Integer; (* running index *)",
    "  S: string;",
    "begin",
    "  Result := Seed xor $FFFFFFFF;",
    "  for I := Low(Buffer) to High(Buffer) do",
    "    Result := (Result shr 8) xor Table[(Result xor Buffer[I]) and $FF];",
    "  S := 'done: ' + IntToStr(Result) + #13#10; // trailing comment",
    "  {$IFDEF DEBUG} WriteLn(S); {$ENDIF}",
    "  if Result > 3.5e2 then Exit(Result and %1010);",
    "end;",
    "",
]

path, lines = sys.argv[1], int(sys.argv[2])
with open(path, "w", newline="") as f:
    f.writelines(BLOCK[i % len(BLOCK)] + "\r\n" for i in range(lines))
