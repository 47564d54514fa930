"""A build-time tool's output, written whole or not at all: the bytes go to
a fresh temporary file beside the output and are renamed over it only once
every one is written, so that the build never sees half a file. The Python
tools' side of tools/write_atomically.cpp."""

import os
import tempfile


def write_file_atomically(path, data):
    """Writes data (bytes) to path through a temporary file in path's folder.
    On any failure the temporary file is removed, path is left as it was, and
    the OSError goes on to the caller, who reports it in the tool's form."""
    folder = os.path.dirname(os.path.abspath(path))
    fd, temp = tempfile.mkstemp(dir=folder, prefix=os.path.basename(path) + ".")
    try:
        with os.fdopen(fd, "wb") as handle:
            handle.write(data)
        # mkstemp makes the file private; the output is an ordinary file.
        os.chmod(temp, 0o644)
        os.replace(temp, path)
    except BaseException:
        os.unlink(temp)
        raise
