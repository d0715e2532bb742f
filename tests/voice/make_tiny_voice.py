"""Writes a tiny voice model with the offline neural voice's tensor names, for tests.

usage: make_tiny_voice.py OUT_DIR VOICE_ID [--sid]

The model answers ids of length N with 3*K*N samples repeating (noise_scale, length_scale,
noise_w), so a test can read both the output length and the scales it was given.
"""
import json
import os
import sys

import onnx
from onnx import TensorProto, helper

K = 100


def build(with_sid):
    inputs = [
        helper.make_tensor_value_info("input", TensorProto.INT64, [1, "n"]),
        helper.make_tensor_value_info("input_lengths", TensorProto.INT64, [1]),
        helper.make_tensor_value_info("scales", TensorProto.FLOAT, [3]),
    ]
    if with_sid:
        inputs.append(helper.make_tensor_value_info("sid", TensorProto.INT64, [1]))
    const = lambda name, dt, dims, vals: helper.make_node(
        "Constant", [], [name], value=helper.make_tensor(name + "_t", dt, dims, vals))
    nodes = [
        const("zero", TensorProto.FLOAT, [], [0.0]),
        const("axes", TensorProto.INT64, [1], [2]),
        const("shape3", TensorProto.INT64, [3], [1, 1, 3]),
        const("reps", TensorProto.INT64, [3], [1, 1, K]),
        const("flat", TensorProto.INT64, [3], [1, 1, -1]),
        helper.make_node("Cast", ["input"], ["f"], to=TensorProto.FLOAT),
        helper.make_node("Mul", ["f", "zero"], ["z"]),
        helper.make_node("Unsqueeze", ["z", "axes"], ["u"]),
        helper.make_node("Reshape", ["scales", "shape3"], ["s"]),
        helper.make_node("Add", ["u", "s"], ["a"]),
        helper.make_node("Tile", ["a", "reps"], ["t"]),
    ]
    if with_sid:
        nodes += [
            helper.make_node("Cast", ["sid"], ["sf"], to=TensorProto.FLOAT),
            helper.make_node("Mul", ["sf", "zero"], ["sz"]),
            helper.make_node("Add", ["t", "sz"], ["t2"]),
            helper.make_node("Reshape", ["t2", "flat"], ["output"]),
        ]
    else:
        nodes.append(helper.make_node("Reshape", ["t", "flat"], ["output"]))
    output = helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, 1, None])
    graph = helper.make_graph(nodes, "tiny_voice", inputs, [output])
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 13)])
    model.ir_version = 8
    onnx.checker.check_model(model)
    return model


def config():
    symbols = ["_", "^", "$", " ", "ˈ", "ˌ", "ː", ".", ",", "?", "!"]
    symbols += [chr(c) for c in range(ord("a"), ord("z") + 1)]
    symbols += [chr(c) for c in range(0x250, 0x2B0)]  # IPA extensions
    symbols += [chr(c) for c in range(0x2B0, 0x2FF)]  # modifier letters
    symbols += [chr(c) for c in range(0x300, 0x370)]  # combining marks
    symbols += ["θ", "ð", "ħ", "ʕ", "χ", "ʁ", "ʔ", "ɣ"]
    seen, id_map = set(), {}
    for s in symbols:
        if s not in seen:
            seen.add(s)
            id_map[s] = [len(id_map)]
    return {
        "audio": {"sample_rate": 16000, "quality": "low"},
        "espeak": {"voice": "ar"},
        "inference": {"noise_scale": 0.25, "length_scale": 0.5, "noise_w": 0.75},
        "phoneme_type": "espeak",
        "phoneme_id_map": id_map,
        "num_symbols": len(id_map),
        "num_speakers": 1,
    }


def main():
    out_dir, voice_id = sys.argv[1], sys.argv[2]
    with_sid = "--sid" in sys.argv[3:]
    os.makedirs(out_dir, exist_ok=True)
    onnx.save(build(with_sid), os.path.join(out_dir, voice_id + ".onnx"))
    with open(os.path.join(out_dir, voice_id + ".onnx.json"), "w", encoding="utf-8") as f:
        json.dump(config(), f, ensure_ascii=False)


if __name__ == "__main__":
    main()
