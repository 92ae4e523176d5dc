/*
 * No indented line of its own: it takes the project's indentation.
 */
method berth()
int32 slot=1
end
