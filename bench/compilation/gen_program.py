#!/usr/bin/env python3
"""Writes a FreePascal program of many units with real code into a folder.

usage: gen_program.py FOLDER UNITS ROUTINES_PER_UNIT
"""
import os
import sys


def unit_text(index, routines, units):
    uses = ", ".join(f"gen{j:03d}" for j in range(max(0, index - 3), index))
    out = [f"unit gen{index:03d};", "", "{$mode objfpc}{$H+}", "", "interface", ""]
    if uses:
        out += [f"uses {uses};", ""]
    out += [
        "type",
        f"  TRecord{index} = record",
        "    Name: string;",
        "    Values: array[0..15] of Double;",
        "    Count: Integer;",
        "  end;",
        "",
        f"  TWorker{index} = class",
        "  private",
        "    FItems: array of Integer;",
        "  public",
        "    constructor Create(Size: Integer);",
        "    function Sum: Int64;",
        "    procedure Sort;",
        "  end;",
        "",
    ]
    for r in range(routines):
        out.append(f"function Calc{index}_{r}(A, B: Integer; const S: string): Int64;")
    out += ["", "implementation", "", "uses SysUtils;", ""]
    out += [
        f"constructor TWorker{index}.Create(Size: Integer);",
        "var I: Integer;",
        "begin",
        "  SetLength(FItems, Size);",
        "  for I := 0 to Size - 1 do",
        "    FItems[I] := (I * 7919 + 13) mod 1000;",
        "end;",
        "",
        f"function TWorker{index}.Sum: Int64;",
        "var I: Integer;",
        "begin",
        "  Result := 0;",
        "  for I := Low(FItems) to High(FItems) do",
        "    Inc(Result, FItems[I]);",
        "end;",
        "",
        f"procedure TWorker{index}.Sort;",
        "var I, J, T: Integer;",
        "begin",
        "  for I := Low(FItems) to High(FItems) - 1 do",
        "    for J := I + 1 to High(FItems) do",
        "      if FItems[J] < FItems[I] then",
        "      begin",
        "        T := FItems[I]; FItems[I] := FItems[J]; FItems[J] := T;",
        "      end;",
        "end;",
        "",
    ]
    for r in range(routines):
        prev = f"Calc{index}_{r - 1}(A + 1, B, S)" if r > 0 else "Length(S)"
        out += [
            f"function Calc{index}_{r}(A, B: Integer; const S: string): Int64;",
            "var",
            "  I: Integer;",
            f"  R: TRecord{index};",
            "  Text: string;",
            "begin",
            "  Result := 0;",
            "  R.Count := 0;",
            "  R.Name := S + IntToStr(A);",
            "  for I := 0 to 15 do",
            "  begin",
            "    R.Values[I] := (A * I + B) / (I + 1);",
            "    if R.Values[I] > 10.5 then",
            "      Inc(R.Count)",
            "    else",
            "      Text := Text + Chr(65 + (I mod 26));",
            "  end;",
            "  case A mod 4 of",
            "    0: Result := R.Count * 3 + Length(Text);",
            "    1: Result := Round(R.Values[3] * 100) - B;",
            "    2: Result := Length(Format('%d-%s-%f', [A, R.Name, R.Values[7]]));",
            "  else",
            "    Result := A xor B;",
            "  end;",
            f"  if A < 2 then Result := Result + {prev};",
            "end;",
            "",
        ]
    out += ["end.", ""]
    return "\n".join(out)


def main():
    folder, units, routines = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    os.makedirs(folder, exist_ok=True)
    for i in range(units):
        with open(os.path.join(folder, f"gen{i:03d}.pas"), "w") as f:
            f.write(unit_text(i, routines, units))
    uses = ",\n  ".join(f"gen{i:03d}" for i in range(units))
    calls = "\n".join(f"  Total := Total + Calc{i}_{routines - 1}(1, 2, 'x');" for i in range(units))
    with open(os.path.join(folder, "bigprog.pas"), "w") as f:
        f.write(f"program bigprog;\n\n{{$mode objfpc}}{{$H+}}\n\nuses\n  {uses};\n\n"
                f"var Total: Int64;\nbegin\n  Total := 0;\n{calls}\n  WriteLn(Total);\nend.\n")


if __name__ == "__main__":
    main()
