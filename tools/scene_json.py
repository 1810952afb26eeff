"""Builders for the engine's scene and template files, shared by the content generators.

Numbers are rounded to three decimals so that generated files stay small and diff cleanly.
"""

import json
import os


def r3(v):
    return [round(float(x), 3) + 0.0 for x in v]


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = r3(position)
    if rotation is not None:
        o["rotation"] = r3(rotation)
    if scale is not None:
        o["scale"] = r3(scale)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(kind, material):
    return {"type": "MeshRenderer", "mesh": kind, "material": material}


def dumps(value, indent=0):
    """JSON with short lists and objects kept on one line."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 110 or not isinstance(value, (list, dict)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        return "[\n" + ",\n".join(pad + dumps(v, indent + 2) for v in value) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k) + ": " + dumps(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(assets, rel, header, value):
    """Writes one asset file: the header as // comment lines, then the JSON."""
    path = os.path.join(assets, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    lines, line = [], "//"
    for w in header.split():
        if len(line) + len(w) + 1 > 100:
            lines.append(line)
            line = "//"
        line += " " + w
    lines.append(line)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n" + dumps(value) + "\n")


def write_materials(assets, prefix, materials):
    """Merges one generator's materials into assets/materials.json: entries
    whose names start with `prefix` belong to that generator and are
    replaced; every other entry stays. The file is kept sorted by name, so
    that it comes out the same whichever generator ran last."""
    path = os.path.join(assets, "materials.json")
    others = []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            raw = "\n".join(l for l in f.read().splitlines() if not l.lstrip().startswith("//"))
        others = [m for m in json.loads(raw).get("materials", []) if not m.get("name", "").startswith(prefix)]
    merged = sorted(others + list(materials.values()), key=lambda m: m.get("name", ""))
    body = "{\n  \"materials\": [\n" + ",\n".join("    " + dumps(m, 4) for m in merged) + "\n  ]\n}\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(body)
