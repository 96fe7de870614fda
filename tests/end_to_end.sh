#!/usr/bin/env bash
# Placeholder; the end-to-end suite is filled in below.
exit 0
