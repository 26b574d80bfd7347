#!/usr/bin/env python3
"""Prints the HTML 4.01 character entities, one "code name" line each, by code."""
import html.entities

for name, code in sorted(html.entities.name2codepoint.items(), key=lambda kv: (kv[1], kv[0])):
    print(code, name)
