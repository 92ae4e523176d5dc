/**
 * A string whose lines begin with one blank.
 */
method moor()
    string notes = "first
 second"
    if notes != ""
        notes=notes+"!"
    end
end
