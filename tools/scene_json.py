"""Builders for the engine's scene and template files, shared by the content generators.

Numbers are rounded to three decimals so that generated files stay small and diff cleanly.
"""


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
