"""Loads the content tools whose file names, with their dashes, cannot be imported."""
import importlib.util
import os

TOOLS = os.path.dirname(os.path.abspath(__file__))


def load_tool(file_name):
    spec = importlib.util.spec_from_file_location(file_name.replace("-", "_"),
                                                  os.path.join(TOOLS, file_name))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module
