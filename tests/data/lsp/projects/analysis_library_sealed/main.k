define visobj panel
end
