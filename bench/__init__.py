"""Measures the Linux program against the sandbox. A goal that is missed is reported, and fails nothing."""
