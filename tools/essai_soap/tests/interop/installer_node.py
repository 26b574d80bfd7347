#!/usr/bin/python3
"""Installs the node client's packages, pinned by package-lock.json, into the
build tree with "npm ci".

   installer_node.py SOURCE_FOLDER DESTINATION

Runs npm again only when the lock file changed. When npm or the registry
cannot be reached, or a package's declared engines do not take the node
installed, says so and leaves no modules: the node drivers are then skipped
with a message.
"""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import essai_interop as ei  # noqa: E402


def main():
    source, destination = sys.argv[1:3]
    os.makedirs(destination, exist_ok=True)
    with open(os.path.join(source, "package-lock.json"), "rb") as f:
        verrou = f.read()
    repere = os.path.join(destination, "node_modules", ".tq-package-lock.json")
    if os.path.exists(repere):
        with open(repere, "rb") as f:
            if f.read() == verrou:
                print("node client packages up to date")
                return 0
    for nom in ("package.json", "package-lock.json"):
        shutil.copyfile(os.path.join(source, nom), os.path.join(destination, nom))
    npm = shutil.which("npm")
    if npm is None:
        print("npm not found: the node drivers will be skipped")
        return 0
    cache = os.path.join(destination, "cache-npm")
    env = ei.environnement(destination, npm_config_cache=cache, npm_config_update_notifier="false",
                           npm_config_fund="false", npm_config_audit="false", npm_config_engine_strict="true")
    r = subprocess.run([npm, "ci", "--prefer-offline", "--no-audit", "--no-fund"], cwd=destination, env=env,
                       capture_output=True, text=True, timeout=600)
    if r.returncode != 0:
        shutil.rmtree(os.path.join(destination, "node_modules"), ignore_errors=True)
        print("npm ci failed, the node drivers will be skipped:\n" + r.stdout + r.stderr)
        return 0
    with open(repere, "wb") as f:
        f.write(verrou)
    print("node client packages installed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
