#!/usr/bin/env python3
"""Writes a program that uses N units, each with a procedure, and a main body of 60 steps."""
import os, sys

folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder, exist_ok=True)
for i in range(count):
    with open(os.path.join(folder, f"u{i:04}.pas"), "w") as f:
        f.write(f"unit u{i:04};\ninterface\nvar V{i}: Integer;\nprocedure P{i}(var x: Integer);\n"
                f"implementation\nprocedure P{i}(var x: Integer);\nbegin\n  x := x + {i};\nend;\nend.\n")
uses = ",\n  ".join(f"u{i:04}" for i in range(count))
body = "\n".join(f"  P{i % count}(n);" for i in range(60))
with open(os.path.join(folder, "big.pas"), "w") as f:
    f.write(f"program big;\nuses\n  {uses};\nvar\n  n: Integer;\nbegin\n  n := 0;\n{body}\n  writeln(n);\nend.\n")
