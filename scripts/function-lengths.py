#!/usr/bin/env python3
"""Lists the longest function bodies of C++ sources (TOP=n, default 10): lines from the definition to
its closing brace. A definition starts at column 0 (its signature may take a few lines) and ends at
the first lone "}" at column 0. Usage: scripts/function-lengths.py [folders...] (default src)."""
import os, re, sys
roots = sys.argv[1:] or ['src']
skip = re.compile(r'^(namespace|struct|class|enum|union|extern|template\s*<[^>]*>\s*(struct|class)|#|//)')
res = []
for root in roots:
    for d, _, fs in os.walk(root):
        for f in fs:
            if not f.endswith(('.cpp', '.h')): continue
            p = os.path.join(d, f)
            lines = open(p, encoding='utf-8', errors='replace').read().split('\n')
            i = 0
            while i < len(lines):
                l = lines[i]
                if l and not l[0].isspace() and not skip.match(l) and '(' in l and not l.rstrip().endswith(';'):
                    # find the opening brace line of this signature
                    j = i
                    while j < len(lines) and not lines[j].rstrip().endswith('{') and not lines[j].rstrip().endswith(';') and not lines[j].rstrip().endswith('}') and j - i < 6:
                        j += 1
                    if j < len(lines) and lines[j].rstrip().endswith('{') and '=' not in lines[i].split('(')[0]:
                        k = j + 1
                        while k < len(lines) and lines[k].rstrip() != '}' and not lines[k].startswith('}'):
                            k += 1
                        name = re.sub(r'\s+', ' ', lines[i].split('(')[0]).split(' ')[-1]
                        res.append((k - i + 1, p, i + 1, name))
                        i = k + 1
                        continue
                i += 1
res.sort(reverse=True)
n = int(os.environ.get('TOP', '10'))
for length, p, line, name in res[:n]:
    print(f'{length:5d}  {name}  {p}:{line}')
